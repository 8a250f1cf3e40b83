// The walkable ground of a scene: a flat rectangle at the object's height, centred on the
// object. The navigation mesh is built from it minus the footprints of the blocking colliders.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class NavMeshSurface : public Component {
public:
    glm::vec2 size{40.0f, 40.0f};  // x and z extent, metres
    float agentRadius = 0.4f;      // the mesh keeps this far from every blocker

    void OnEnable() override;
};
