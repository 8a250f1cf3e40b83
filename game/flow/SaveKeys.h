// The fixed texts of the saved-state keys that the game keeps across runs (the services'
// own are in services/ServiceKeys.h).
// Keys named by a scene object's own field (a producer's idForSave, a money pile's moneyID,
// a pay-in area's id) are not here: they come from the farm's layout.
#pragma once

#include <array>
#include <string_view>

namespace SaveKeys {

// Wallet balance in whole money units (integer).
inline constexpr std::string_view MONEY = "Money";
// Money credited for each collected money object (integer).
inline constexpr std::string_view PACK_PRICE = "PackPrice";
// Seconds between two bales of the hay producer (float).
inline constexpr std::string_view HAY_SPEED = "HaySpeed";
// Level shown on the hay upgrade station (integer).
inline constexpr std::string_view HAY_LEVEL = "HayLevel";
// Level shown on the money upgrade station (integer).
inline constexpr std::string_view INCREASE_LEVEL = "IncreaseLevel";
// Workers hired so far (integer).
inline constexpr std::string_view WORKER = "Worker";
// Number of the level in progress (integer).
inline constexpr std::string_view FAKE_LEVEL = "FakeLevel";
// Written "Start" by every pay-in area at start, so the area whose id is "Start" opens (text).
inline constexpr std::string_view START = "Start";
// Index of the chosen player character (integer).
inline constexpr std::string_view CHARACTER = "Character";
// "On" or "Off" (text).
inline constexpr std::string_view SOUND_STATUS = "SoundStatus";
// "On" or "Off" (text).
inline constexpr std::string_view VIBRATION_STATUS = "VibrationStatus";
// Present once the first-run camera tour has run to its end (text).
inline constexpr std::string_view TUTORIAL = "Tutorial";
// Every key above.
inline constexpr std::array ALL = {MONEY,          PACK_PRICE,   HAY_SPEED,        HAY_LEVEL,
                                   INCREASE_LEVEL, WORKER,       FAKE_LEVEL,       START,
                                   CHARACTER,      SOUND_STATUS, VIBRATION_STATUS, TUTORIAL};

}  // namespace SaveKeys
