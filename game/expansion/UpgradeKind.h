// The kinds of upgrade station, by the one list of names the farm file, the stations and the
// ads' placements use: "Hay" (every hay producer makes bales 0.1 s faster) and "Money" (each
// pack pays one more).
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class UpgradeKind { Hay, Money };

// Each kind's name, in the order of the kinds.
inline constexpr std::array<std::string_view, 2> UPGRADE_KIND_NAMES = {"Hay", "Money"};

std::string_view NameOf(UpgradeKind kind);
// The kind of that name; nullopt for any other name.
std::optional<UpgradeKind> UpgradeKindNamed(std::string_view name);
