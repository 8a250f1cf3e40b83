// A pay-in area that opens a production area: it switches scene objects on and off, switches
// on the area's producer and input station, swaps two colliders (a blocking one off, a working
// one on), lets the hiring post re-check its condition, and then removes only itself. The
// hiring conditions count an area as opened once this component is gone.
#pragma once

#include <vector>

#include "game/expansion/PayInArea.h"

class Collider;
class ProduceObject;
class ProducePermit;

class ContactedToOpen : public PayInArea {
public:
    std::vector<Ref<GameObject>> openObjects;   // switched on when the area opens
    std::vector<Ref<GameObject>> closeObjects;  // switched off when the area opens
    Ref<ProduceObject> produceObject;           // the area's producer; enabled at opening
    Ref<ProducePermit> producePermit;           // the area's input station, if any
    std::vector<Ref<Collider>> colliders;       // empty, or the first goes off, the second on

    void Open() override;
};
