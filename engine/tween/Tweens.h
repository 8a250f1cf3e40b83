// The world's running tweens, advanced once per frame after the routines on scaled game time.
// A tween starts from the value its target has when the tween is made and moves from the frame
// after; it ends exactly on its end value. A tween whose target is destroyed stops where it is
// and its completion callback is not called; one whose target is merely inactive moves on.
// Several tweens of one value run side by side; the one made last writes last.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/tween/Tween.h"

class Transform;
class UiElement;

class Tweens : public FrameSystem {
public:
    // The world's tweens; added at the tween phase on first use.
    static Tweens& Of(World& world);
    explicit Tweens(World& world) : world_(world) {}

    // A jump arc to a local position: the height rises `power` above the straight line in the
    // middle of each of `jumps` hops, while the rest of the way is covered evenly.
    Tween& LocalJump(Transform& target, glm::vec3 localTarget, float power, int jumps,
                     float duration);
    // Turns the local rotation the short way round to the given rotation.
    Tween& LocalRotate(Transform& target, glm::quat localRotation, float duration);
    // The same, with the rotation given as Euler angles in degrees (pitch x, yaw y, roll z).
    Tween& LocalRotate(Transform& target, glm::vec3 eulerDegrees, float duration);
    Tween& Scale(Transform& target, glm::vec3 localScale, float duration);
    // Slides a UI element's position (reference-screen pixels) to the given one.
    Tween& Slide(UiElement& target, glm::vec2 position, float duration);

    // Tweens made and not yet finished.
    int runningCount() const;

    void Run(World& world) override;

private:
    Tween& Make(float duration);

    World& world_;

    std::vector<std::unique_ptr<Tween>> running_;  // in the order made
    std::vector<std::unique_ptr<Tween>> spare_;    // finished ones, for reuse
};
