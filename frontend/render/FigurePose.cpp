/*
 * Turns an animation state and two clocks into the matrices of the figure's solids. Pose works out
 * the swing angles and the rise of the body, then places each part; Limb and Hand are given the
 * same pivot and angle, so a hand stays on its arm. Nothing is kept between calls: the caller
 * advances the walk phase and the time, and uses MaterialOf to pick a part's colour.
 */
#include "frontend/render/FigurePose.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace FigurePose {
namespace {

using SolidMeshes::Solid;

// Standing, a leg ends 0.82 - 0.80 = 0.02 m above the origin; changing one height means checking
// the other.
constexpr float HIP_HEIGHT = 0.82f;
constexpr float SHOULDER_HEIGHT = 1.40f;
constexpr float LEG_LENGTH = 0.80f;
constexpr float ARM_LENGTH = 0.62f;

glm::mat4 Place(glm::vec3 at) { return glm::translate(glm::mat4(1.0f), at); }

// A limb hanging from `pivot`, turned forward by `swing` radians about the x axis.
glm::mat4 Limb(glm::vec3 pivot, float swing, glm::vec3 size) {
    // These steps reach a point from last to first: the unit box is scaled, lowered by half its
    // length so that its top lies on the pivot, turned, then moved. Turning about -x sends the
    // hanging end towards +z for a positive swing.
    glm::mat4 m = Place(pivot);
    m = glm::rotate(m, swing, glm::vec3(-1.0f, 0.0f, 0.0f));
    m = glm::translate(m, glm::vec3(0.0f, -size.y * 0.5f, 0.0f));
    return glm::scale(m, size);
}

// The hand at the end of a limb made by Limb.
glm::mat4 Hand(glm::vec3 pivot, float swing, float length) {
    glm::mat4 m = Place(pivot);
    m = glm::rotate(m, swing, glm::vec3(-1.0f, 0.0f, 0.0f));
    m = glm::translate(m, glm::vec3(0.0f, -length, 0.0f));
    return glm::scale(m, glm::vec3(0.17f));
}

}  // namespace

int MaterialOf(Paint paint) {
    switch (paint) {
        case Paint::Shirt:
            return 0;
        case Paint::Trousers:
            return 1;
        case Paint::Skin:
            return 2;
        case Paint::Eyes:
            break;
    }
    return -1;
}

void Pose(int animationState, float walkPhase, float time, Parts& parts) {
    const bool walking = animationState == 1 || animationState == 3;
    const bool carrying = animationState == 2 || animationState == 3;
    const float stride = walking ? std::sin(walkPhase) : 0.0f;
    // Highest as the legs pass each other, level at full stride: at phase 0 the bob is 0.04 and
    // the stride 0; at a quarter turn the bob is 0 and the left leg is 0.65 radians forward.
    const float bob = walking ? 0.04f * std::abs(std::cos(walkPhase)) : 0.0f;
    const float breath = 1.0f + 0.025f * std::sin(time * 2.2f);
    const float legSwing = 0.65f * stride;
    // Carrying, both arms reach up and back to steady the stack on the back; walking swings
    // them against the legs.
    const float armLeft = carrying ? -0.35f - 0.1f * stride : -0.55f * stride;
    const float armRight = carrying ? -0.35f + 0.1f * stride : 0.55f * stride;
    const float lift = bob;

    const glm::vec3 legSize{0.24f, LEG_LENGTH, 0.28f};
    const glm::vec3 armSize{0.17f, ARM_LENGTH, 0.17f};
    const glm::vec3 hipLeft{-0.14f, HIP_HEIGHT + lift, 0.0f};
    const glm::vec3 hipRight{0.14f, HIP_HEIGHT + lift, 0.0f};
    const glm::vec3 shoulderLeft{-0.40f, SHOULDER_HEIGHT + lift, 0.0f};
    const glm::vec3 shoulderRight{0.40f, SHOULDER_HEIGHT + lift, 0.0f};

    glm::mat4 torso = glm::scale(Place({0.0f, 1.14f + lift, 0.0f}), {0.66f, 0.72f * breath, 0.42f});
    glm::mat4 head = glm::scale(Place({0.0f, 1.66f + lift, 0.02f}), glm::vec3(0.46f));
    glm::mat4 eyeLeft = glm::scale(Place({-0.09f, 1.70f + lift, 0.23f}), glm::vec3(0.07f));
    glm::mat4 eyeRight = glm::scale(Place({0.09f, 1.70f + lift, 0.23f}), glm::vec3(0.07f));
    glm::mat4 cap = glm::scale(Place({0.0f, 1.86f + lift, 0.03f}), {0.44f, 0.14f, 0.44f});

    parts = {{
        {Solid::Box, Paint::Trousers, Limb(hipLeft, legSwing, legSize)},
        {Solid::Box, Paint::Trousers, Limb(hipRight, -legSwing, legSize)},
        {Solid::Capsule, Paint::Shirt, torso},
        {Solid::Box, Paint::Shirt, Limb(shoulderLeft, armLeft, armSize)},
        {Solid::Box, Paint::Shirt, Limb(shoulderRight, armRight, armSize)},
        {Solid::Sphere, Paint::Skin, Hand(shoulderLeft, armLeft, ARM_LENGTH)},
        {Solid::Sphere, Paint::Skin, Hand(shoulderRight, armRight, ARM_LENGTH)},
        {Solid::Sphere, Paint::Skin, head},
        {Solid::Sphere, Paint::Eyes, eyeLeft},
        {Solid::Sphere, Paint::Eyes, eyeRight},
        {Solid::Cylinder, Paint::Trousers, cap},
    }};
}

}  // namespace FigurePose
