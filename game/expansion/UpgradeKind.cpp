/*
 * Converts between kinds and names by array position, so "Money" at index 1 is UpgradeKind::Money
 * and both lists must keep the same order.
 */
#include "game/expansion/UpgradeKind.h"

#include <algorithm>

std::string_view NameOf(UpgradeKind kind) {
    return UPGRADE_KIND_NAMES[static_cast<std::size_t>(kind)];
}

std::optional<UpgradeKind> UpgradeKindNamed(std::string_view name) {
    const auto* found = std::find(UPGRADE_KIND_NAMES.begin(), UPGRADE_KIND_NAMES.end(), name);
    if (found == UPGRADE_KIND_NAMES.end()) return std::nullopt;
    return static_cast<UpgradeKind>(found - UPGRADE_KIND_NAMES.begin());
}
