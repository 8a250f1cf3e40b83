// The walkable ground of a scene: a flat rectangle at the object's height, centred on the
// object and lying along the world's axes. The navigation mesh is built from it minus the
// footprints of the blocking colliders. The mesh is built in the first navigation phase after the
// surface is enabled; a scene has one enabled surface (a second one waits until the first is
// disabled).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class NavMeshSurface : public Component {
public:
    glm::vec2 size{40.0f, 40.0f};  // x and z extent, metres
    float agentRadius = 0.4f;      // the mesh keeps this far from every blocker

    void OnEnable() override;
    void OnDisable() override;
};
