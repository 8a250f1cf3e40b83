// The slot rule every station shares (producers, input stations, the truck, money piles):
// with L slots per layer, item n sits in slot n mod L of layer floor(n / L), each layer one
// `yPos` above the last. The stations keep their own `pos` and `posIndex`; these steps move
// that cursor by one item.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace StationGrid {

// After `posIndex` was increased by 1: past the last slot, every slot rises one layer and the
// cursor goes back to slot 0.
inline void StepForward(std::vector<glm::vec3>& pos, int& posIndex, float yPos) {
    if (posIndex != static_cast<int>(pos.size())) return;
    for (glm::vec3& slot : pos) slot.y += yPos;
    posIndex = 0;
}

// The cursor one slot back: from slot 0, every slot drops one layer and the cursor goes to
// the last slot.
inline void StepBack(std::vector<glm::vec3>& pos, int& posIndex, float yPos) {
    if (posIndex != 0) {
        --posIndex;
        return;
    }
    for (glm::vec3& slot : pos) slot.y -= yPos;
    posIndex = static_cast<int>(pos.size()) - 1;
}

}  // namespace StationGrid
