// The keys of the remote settings defined for the services layer. The ad manager and the
// connectivity guard report fixed values in their place and do not read them.
#pragma once

#include <string_view>

#include "services/ServiceKeys.h"

namespace Orvane::SDK {

struct OrvaneSDKRemoteConfigs {
    // Interstitials at level ends (bool; used in its place: false).
    static constexpr std::string_view USE_LEVEL_INT = "use_level_int";
    // Interstitials shown by the interval timer (bool; true).
    static constexpr std::string_view USE_AUTO_INT = "use_auto_int";
    // Seconds between automatic interstitials (integer; 60).
    static constexpr std::string_view INT_INTERVAL = "int_interval";
    // Lowest scene build index with ads (integer; 2).
    static constexpr std::string_view FIRST_AD_SCENE = "first_ad_scene";
    // Lowest scene build index with interstitial pacing (integer; 2).
    static constexpr std::string_view FIRST_INT_SCENE = "first_int_scene";
    // Whether the connectivity guard runs (bool; false).
    static constexpr std::string_view INTERNET_CHECKER_ENABLED = "internet_checker";
    // Play time before the first automatic interstitial of an install (integer seconds; 120).
    // It has the text of the saved key that marks that wait as passed.
    static constexpr SavedKey<int> PRE_INT_TIMER = ServiceKeys::PRE_INT_TIMER;
};

}  // namespace Orvane::SDK
