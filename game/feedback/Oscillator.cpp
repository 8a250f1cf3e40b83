/*
 * Sets the swing's position from the game clock and the remembered start, so no error builds up,
 * while the spin adds a small turn each frame.
 */
#include "game/feedback/Oscillator.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/World.h"

namespace {

constexpr float TAU = 6.2831855f;
// Within 0.00001 of the far end counts as there.
constexpr float FAR_END_SQUARED = 9.9999994e-11f;

}  // namespace

void Oscillator::Awake() { startingPos = transform().localPosition(); }

void Oscillator::Update() {
    if (enableTranslation) Swing();
    if (enableRotation) Spin();
}

void Oscillator::Swing() {
    // Written as a negated comparison so that a NaN period is refused too.
    if (!(positionPeriod > std::numeric_limits<float>::denorm_min())) return;
    // The game clock, so that every oscillator of one period swings in step.
    float t = static_cast<float>(world().time().time);
    // Maps the sine from -1..1 to 0..1. With a period of 3 s the factor is 0.5 at time 0 and 1 at
    // 0.75 s.
    movementFactor = std::sin(t / positionPeriod * TAU) * 0.5f + 0.5f;
    glm::vec3 position = startingPos + movementVector * movementFactor;
    transform().SetLocalPosition(position);
    if (!moveOnce) return;
    glm::vec3 miss = position - (startingPos + movementVector);
    if (glm::dot(miss, miss) < FAR_END_SQUARED) SetEnabled(false);
}

void Oscillator::Spin() {
    glm::vec3 degrees = rotationVector * rotaionSpeed * world().time().deltaTime;
    // Multiplying on the right turns about the object's own axes.
    transform().SetLocalRotation(transform().localRotation() * glm::quat(glm::radians(degrees)));
}
