/*
 * Chooses the frame's camera: a live camera brain wins, and Follow then returns before touching
 * its own focus; otherwise it glides a ground-level focus towards the player and looks at it from
 * a fixed angle and distance. Seeing and Looking keep no state and build their projections with
 * the same near and far planes.
 */
#include "frontend/render/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

SceneCamera FollowCamera::Looking(glm::vec3 focus, float aspect) {
    const float pitch = glm::radians(PITCH_DEGREES);
    const glm::vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
    SceneCamera camera;
    camera.focus = focus;
    camera.position = focus - forward * DISTANCE;
    camera.view = glm::lookAtLH(camera.position, focus, glm::vec3(0.0f, 1.0f, 0.0f));
    camera.projection = glm::perspectiveLH_NO(glm::radians(FIELD_OF_VIEW), aspect, 0.3f, 250.0f);
    return camera;
}

SceneCamera FollowCamera::Seeing(const CameraView& view, float aspect) {
    const glm::vec3 forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = view.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    SceneCamera camera;
    camera.position = view.position;
    // The focus of the sun's shadows: where the view meets the ground, or a point ahead.
    float along = forward.y < -0.05f ? -view.position.y / forward.y : DISTANCE;
    // From 10 m up, a forward.y of -0.5 meets the ground 20 m along; -0.2 would give 50, cut to
    // 25.
    camera.focus = view.position + forward * std::min(along, 25.0f);
    camera.view = glm::lookAtLH(view.position, view.position + forward, up);
    camera.projection = glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect, 0.3f, 250.0f);
    return camera;
}

SceneCamera FollowCamera::Follow(World& world, float deltaTime, float aspect) {
    CameraBrain& brain = CameraBrain::Of(world);
    if (brain.live()) return Seeing(brain.view(), aspect);
    if (!player_) {
        player_ = world.Find("Player");
        placed_ = false;
    }
    glm::vec3 target = player_ ? player_->transform().position() : glm::vec3(0.0f);
    target.y = 0.0f;
    // A new scene, or the player far off: no glide across the farm.
    if (!placed_ || glm::distance(target, focus_) > 30.0f) {
        focus_ = target;
        placed_ = true;
    }
    // The share covered follows elapsed time, not the number of frames: 0.1 s closes about 45% of
    // the gap to a still target, in one step or several.
    focus_ += (target - focus_) * (1.0f - std::exp(-6.0f * deltaTime));
    return Looking(focus_, aspect);
}
