/*
 * Turns the analytics enumerations into text by using each value as an index into a table of
 * names. Each table must keep its enumeration's order, or values print under the wrong name.
 */
#include "sdk/AnalyticsTypes.h"

#include <array>
#include <cstddef>

namespace Sdk {
namespace {

template <std::size_t N, typename E>
const char* Lookup(const std::array<const char*, N>& names, E value) {
    // A negative value becomes a huge unsigned index, so the one comparison below catches both
    // ends.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : "Undefined";
}

}  // namespace

const char* Name(AdAction action) {
    // RewardReceived has the value 4 and so gives the fifth name.
    static constexpr std::array<const char*, 7> NAMES = {
        "Undefined", "Clicked", "Show", "FailedShow", "RewardReceived", "Request", "Loaded"};
    return Lookup(NAMES, action);
}

const char* Name(AdType type) {
    static constexpr std::array<const char*, 8> NAMES = {
        "Undefined",    "Video",     "RewardedVideo", "Playable",
        "Interstitial", "OfferWall", "Banner",        "AppOpen"};
    return Lookup(NAMES, type);
}

const char* Name(ProgressionStatus status) {
    static constexpr std::array<const char*, 4> NAMES = {"Undefined", "Start", "Complete", "Fail"};
    return Lookup(NAMES, status);
}

}  // namespace Sdk
