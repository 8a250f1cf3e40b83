// The saved-state keys that the services keep across runs, each with its text and the kind of
// value kept under it. The game's own keys are in game/flow/SaveKeys.h; together the two lists
// are every fixed key of the store.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/store/SavedKey.h"

namespace ServiceKeys {

// Seconds of play outside the loading scene, all runs (float).
inline constexpr SavedKey<float> TIME_FINISHED_LEVEL{"TimeFinishedLevel"};
// Interstitial ads watched, all runs (integer).
inline constexpr SavedKey<int> TOTAL_VIEWED_INTERSTITIAL_ADS{"TotalViewedInterstitialAds"};
// Rewarded ads watched, all runs (integer).
inline constexpr SavedKey<int> TOTAL_VIEWED_REWARDED_ADS{"TotalViewedRewardedAds"};
// Sum of reported ad revenue as the text of a 64-bit float (text).
inline constexpr SavedKey<std::string> TOTAL_REVENUE{"TotalRevenue"};
// 1 once the wait before the first automatic interstitial has passed on this install (integer).
inline constexpr SavedKey<int> PRE_INT_TIMER{"pre_int_timer"};
// The install's user identifier: 64 lowercase hexadecimal digits (text).
inline constexpr SavedKey<std::string> USER_ID{"UserID"};

// Every key above, as its text.
inline constexpr std::array ALL = {TIME_FINISHED_LEVEL.text,
                                   TOTAL_VIEWED_INTERSTITIAL_ADS.text,
                                   TOTAL_VIEWED_REWARDED_ADS.text,
                                   TOTAL_REVENUE.text,
                                   PRE_INT_TIMER.text,
                                   USER_ID.text};

}  // namespace ServiceKeys
