// The fixed texts of the saved-state keys that the services keep across runs. The game's own
// keys are in game/flow/SaveKeys.h; together the two lists are every fixed key of the store.
#pragma once

#include <array>
#include <string_view>

namespace ServiceKeys {

// Seconds of play outside the loading scene, all runs (float).
inline constexpr std::string_view TIME_FINISHED_LEVEL = "TimeFinishedLevel";
// Interstitial ads watched, all runs (integer).
inline constexpr std::string_view TOTAL_VIEWED_INTERSTITIAL_ADS = "TotalViewedInterstitialAds";
// Rewarded ads watched, all runs (integer).
inline constexpr std::string_view TOTAL_VIEWED_REWARDED_ADS = "TotalViewedRewardedAds";
// Sum of reported ad revenue as the text of a 64-bit float (text).
inline constexpr std::string_view TOTAL_REVENUE = "TotalRevenue";
// 1 once the wait before the first automatic interstitial has passed on this install (integer).
inline constexpr std::string_view PRE_INT_TIMER = "pre_int_timer";
// The install's user identifier: 64 lowercase hexadecimal digits (text).
inline constexpr std::string_view USER_ID = "UserID";

// Every key above.
inline constexpr std::array ALL = {TIME_FINISHED_LEVEL,
                                   TOTAL_VIEWED_INTERSTITIAL_ADS,
                                   TOTAL_VIEWED_REWARDED_ADS,
                                   TOTAL_REVENUE,
                                   PRE_INT_TIMER,
                                   USER_ID};

}  // namespace ServiceKeys
