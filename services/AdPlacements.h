// Every ad placement the game and the services show ads for, in one list. A placement is the
// reason given with a show request; it travels as the placement of each report of that ad.
#pragma once

#include <string>
#include <string_view>

namespace Orvane::SDK::AdPlacements {

// The interstitials the ad manager's pacing shows by itself.
inline constexpr std::string_view AUTO_SHOW_INTERSTITIAL = "Auto Show Interstitial";
// A rewarded ad that hires a worker at the hiring post.
inline constexpr std::string_view HIRE_WORKER = "Helper";
// The services test bench's buttons.
inline constexpr std::string_view TEST_INTERSTITIAL = "INTERSTITIAL";
inline constexpr std::string_view TEST_REWARDED = "REWARDED";

// A rewarded ad that buys an upgrade: the station's kind followed by "Upgrade" ("HayUpgrade").
inline std::string Upgrade(std::string_view kind) { return std::string(kind) + "Upgrade"; }

}  // namespace Orvane::SDK::AdPlacements
