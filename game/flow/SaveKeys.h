// The saved-state keys that the game keeps across runs, each with its text and the kind of
// value kept under it (the services' own are in services/ServiceKeys.h).
// Keys named by a scene object's own field (a producer's idForSave, a money pile's moneyID,
// a pay-in area's id) are not here: they come from the farm's layout.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/store/SavedKey.h"

namespace SaveKeys {

// Wallet balance in whole money units (integer).
inline constexpr SavedKey<int> MONEY{"Money"};
// Money credited for each collected money object (integer).
inline constexpr SavedKey<int> PACK_PRICE{"PackPrice"};
// Seconds between two bales of the hay producer (float).
inline constexpr SavedKey<float> HAY_SPEED{"HaySpeed"};
// Level shown on the hay upgrade station (integer).
inline constexpr SavedKey<int> HAY_LEVEL{"HayLevel"};
// Level shown on the money upgrade station (integer).
inline constexpr SavedKey<int> INCREASE_LEVEL{"IncreaseLevel"};
// Workers hired so far (integer).
inline constexpr SavedKey<int> WORKER{"Worker"};
// Number of the level in progress (integer).
inline constexpr SavedKey<int> FAKE_LEVEL{"FakeLevel"};
// Written "Start" by every pay-in area at start, so the area whose id is "Start" opens (text).
inline constexpr SavedKey<std::string> START{"Start"};
// Index of the chosen player character (integer).
inline constexpr SavedKey<int> CHARACTER{"Character"};
// "On" or "Off" (text).
inline constexpr SavedKey<std::string> SOUND_STATUS{"SoundStatus"};
// "On" or "Off" (text).
inline constexpr SavedKey<std::string> VIBRATION_STATUS{"VibrationStatus"};
// Present once the first-run camera tour has run to its end (text).
inline constexpr SavedKey<std::string> TUTORIAL{"Tutorial"};
// Every key above, as its text.
inline constexpr std::array ALL = {
    MONEY.text,          PACK_PRICE.text,   HAY_SPEED.text,        HAY_LEVEL.text,
    INCREASE_LEVEL.text, WORKER.text,       FAKE_LEVEL.text,       START.text,
    CHARACTER.text,      SOUND_STATUS.text, VIBRATION_STATUS.text, TUTORIAL.text};

}  // namespace SaveKeys
