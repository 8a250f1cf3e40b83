// The farm scene, built from its layout: the hay producer with its farmer, the milk-crate
// producer with its input station and farmer, the milk-pack producer with its input station,
// the truck with its money pile, the player, the wallet, the sound player, the vibration
// toggle and the joystick.
//
// The chain runs along the north of the farm (z from 6 to 10) and the truck stands at the east
// edge; the middle and the south (z below -5) and the west edge are left open for the pay-in
// areas, the upgrade stations and the hiring post.
#pragma once

#include <string>

#include "content/FarmLayout.h"
#include "content/farm/BuiltFarm.h"
#include "content/scenery/Looks.h"

class World;

namespace FarmSceneBuilder {

// Scene object names: the end report prints them, and tests find the objects by them.
inline constexpr const char* PLAYER = "Player";
inline constexpr const char* HAY_PRODUCER = "HayProducer";
inline constexpr const char* MILK_CRATE_STATION = "MilkCrateStation";
inline constexpr const char* MILK_CRATE_PRODUCER = "MilkCrateProducer";
inline constexpr const char* MILK_PACK_STATION = "MilkPackStation";
inline constexpr const char* MILK_PACK_PRODUCER = "MilkPackProducer";
inline constexpr const char* TRUCK = "Truck";
inline constexpr const char* MONEY_PILE = "MoneyPile";
inline constexpr const char* WALLET = "Wallet";

// The name of an object of a production line: line 0 keeps the plain name, the next lines add
// their number from 2 ("HayProducer", "HayProducer2", ...).
std::string Numbered(const char* name, int line);

// Builds every part of the farm (content/farm/) in the order the farm has always been made, and
// returns the handle on what was built; what only the eye sees comes last, and only when the
// farm is `Drawn`.
BuiltFarm Build(World& world, const FarmLayout& layout, Looks looks = Looks::Drawn);

}  // namespace FarmSceneBuilder
