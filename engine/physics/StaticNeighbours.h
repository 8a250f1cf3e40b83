// The static colliders of one broad-phase tree near a collider that moves, as Physics last
// looked them up: they stay valid while the collider's searches fall within the reach they were
// looked up for and no static collider came, went or moved, so a walking figure searches the
// tree of the farm's zones only every few steps.
#pragma once

#include <box2d/b2_collision.h>

#include <cstdint>
#include <vector>

struct StaticNeighbours {
    b2AABB reach{};
    std::uint64_t seenChanges = 0;  // the physics' count of static changes when looked up
    std::vector<int> proxies;       // in the tree's order
};
