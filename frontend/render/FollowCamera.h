// The view the window draws: what the world's camera brain shows; in a scene without a live
// camera, the genre's high three-quarter view, a perspective camera about 50 degrees down
// that follows the object named "Player" smoothly (or looks at the scene's middle). The
// world is left-handed: looking along +z, +x is to the right and +y up.
#pragma once

#include <glm/glm.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Ref.h"
#include "frontend/render/SceneRenderer.h"

class GameObject;
class World;

class FollowCamera {
public:
    static constexpr float PITCH_DEGREES = 50.0f;
    static constexpr float DISTANCE = 17.0f;
    static constexpr float FIELD_OF_VIEW = 40.0f;

    // The brain's view, else moves towards the player over `deltaTime` real seconds; for a
    // picture of width / height `aspect`.
    SceneCamera Follow(World& world, float deltaTime, float aspect);
    // A camera at `view`, looking where its rotation turns it (+z forward).
    static SceneCamera Seeing(const CameraView& view, float aspect);
    // The view of a focus point, for a camera standing still.
    static SceneCamera Looking(glm::vec3 focus, float aspect);

private:
    Ref<GameObject> player_;
    glm::vec3 focus_{0.0f};
    bool placed_ = false;
};
