// The world's navigation: builds the mesh from the walkable ground and the blocking colliders,
// keeps it up to date as blockers switch on and off, and moves every agent each frame.
#pragma once

#include "engine/core/FrameSystem.h"

class Navigation : public FrameSystem {
public:
    // The world's navigation, added at the navigation phase on first use.
    static Navigation& Of(World& world);
    explicit Navigation(World& world) : world_(world) {}

    void Run(World& world) override;

private:
    World& world_;
};
