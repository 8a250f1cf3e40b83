// The view of the farm until a camera brain decides it: the genre's high three-quarter view, a
// perspective camera about 50 degrees down that follows the object named "Player" smoothly
// (or looks at the middle of the scene when there is none).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "frontend/render/SceneRenderer.h"

class GameObject;
class World;

class FollowCamera {
public:
    static constexpr float PITCH_DEGREES = 50.0f;
    static constexpr float DISTANCE = 17.0f;
    static constexpr float FIELD_OF_VIEW = 40.0f;

    // Moves towards the player over `deltaTime` real seconds and gives the view for `aspect`.
    SceneCamera Follow(World& world, float deltaTime, float aspect);
    // The view of a focus point, for a camera standing still.
    static SceneCamera Looking(glm::vec3 focus, float aspect);

private:
    Ref<GameObject> player_;
    glm::vec3 focus_{0.0f};
    bool placed_ = false;
};
