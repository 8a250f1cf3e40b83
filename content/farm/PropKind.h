// The kinds of prop the farm file may place, by their names there; the builders that make each
// stand in the same order in PropBuilder.
#pragma once

#include <array>
#include <string_view>

enum class PropKind { Windmill, Balloon, Tree, Rock };

// Each kind's name, in the order of the kinds (also the name of the prop's object).
inline constexpr std::array<std::string_view, 4> PROP_KIND_NAMES = {"windmill", "balloon", "tree",
                                                                    "rock"};
