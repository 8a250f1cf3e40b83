// One handle on a built farm: what the farm scene's builders made that others play with or
// report on (the player, the lines with their stations and areas, the truck, the fences, the
// upgrade stations and the hiring post). Every member is a reference, so it reads as absent
// once its object is gone.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

class ContactedToOpen;
class GameObject;
class Joystick;
class LevelManager;
class MoneyManager;
class MoneyModelManager;
class NewAreaOpen;
class OfferDialog;
class PlayerCarry;
class PayInArea;
class ProduceObject;
class ProducePermit;
class TransportationManager;
class Upgrade;
class WorkersManager;

// The stations of one line in the order of the chain, and the areas that open them (each area
// reads absent once it has opened).
struct BuiltLine {
    Ref<ProduceObject> hay, crates, packs;
    Ref<ProducePermit> crateStation, packStation;
    Ref<ContactedToOpen> hayArea, crateArea, packArea;
    Ref<GameObject> hayMachine;  // shown once the hay area opens; the hay field grows beside it
};

struct BuiltFarm {
    Ref<GameObject> player;
    Ref<PlayerCarry> carry;
    Ref<Joystick> joystick;
    Ref<MoneyManager> wallet;
    Ref<LevelManager> levels;
    std::vector<BuiltLine> lines;  // the first line first
    Ref<TransportationManager> truck;
    Ref<MoneyModelManager> pile;
    std::vector<Ref<NewAreaOpen>> fences;  // each reads absent once it has opened
    std::vector<Ref<Upgrade>> upgrades;
    Ref<WorkersManager> post;
    std::vector<Ref<OfferDialog>> dialogs;  // the upgrades' in their order, then the hiring post's

    // The pay-in areas still in the scene, in the order they were built: the lines' station
    // areas, then the fences.
    std::vector<PayInArea*> AreasLeft() const;
};
