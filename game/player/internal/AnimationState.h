// The animator's "AS" value shared by the player and the workers: 0 idle, 1 walking, and the
// same plus 2 while carrying.
#pragma once

#include <optional>
#include <string_view>

namespace AnimationState {

// The value for a state name ("Idle" or "Walk"); none for any other name.
inline std::optional<int> Of(std::string_view state, bool carrying) {
    int base;
    if (state == "Idle")
        base = 0;
    else if (state == "Walk")
        base = 1;
    else
        return std::nullopt;
    return carrying ? base + 2 : base;
}

}  // namespace AnimationState
