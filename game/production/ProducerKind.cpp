/*
 * Turns a scene name into its kind by position, so PRODUCER_NAMES and PRODUCER_KINDS must keep the
 * same order.
 */
#include "game/production/ProducerKind.h"

#include <algorithm>

std::optional<ProducerKind> ProducerKindNamed(std::string_view name) {
    const auto* found = std::find(PRODUCER_NAMES.begin(), PRODUCER_NAMES.end(), name);
    if (found == PRODUCER_NAMES.end()) return std::nullopt;
    return PRODUCER_KINDS[static_cast<std::size_t>(found - PRODUCER_NAMES.begin())];
}
