// One handle on a built farm: what the farm scene's builders made that others play with or
// report on (the player, the lines with their stations and areas, the truck, the fences, the
// upgrade stations and the hiring post). Every member is a reference, so it reads as absent
// once its object is gone.
#pragma once

#include <vector>

#include "content/farm/LineBuilder.h"

class Joystick;
class LevelManager;
class MoneyManager;
class MoneyModelManager;
class NewAreaOpen;
class PlayerCarry;
class TransportationManager;
class Upgrade;
class WorkersManager;

struct BuiltFarm {
    Ref<GameObject> player;
    Ref<PlayerCarry> carry;
    Ref<Joystick> joystick;
    Ref<MoneyManager> wallet;
    Ref<LevelManager> levels;
    std::vector<BuiltLine> lines;  // the first line first
    Ref<TransportationManager> truck;
    Ref<MoneyModelManager> pile;
    std::vector<Ref<NewAreaOpen>> fences;
    std::vector<Ref<Upgrade>> upgrades;
    Ref<WorkersManager> post;
};
