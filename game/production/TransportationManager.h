// The truck: carriers load milk packs onto it, each pack sending five money objects to its
// pile; once it holds more than its capacity it drives off, its load vanishes, and it comes
// back empty. Its load is not saved.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

class Collider;
class MoneyModelManager;

class TransportationManager : public Component {
public:
    float yPos = 0.0f;           // height of one layer of the load
    std::vector<glm::vec3> pos;  // local slot positions under posParent, current layer
    Ref<GameObject> posParent;   // parent of the loaded packs
    std::vector<Ref<GameObject>> productList;  // the packs, oldest first
    int posIndex = 0;                          // the slot the next pack fills
    int max = 0;                               // the truck leaves once it holds more than this
    Ref<Animator> anim;                        // with the boolean "Go"
    bool isGo = false;                         // the truck is away
    Ref<MoneyModelManager> money;              // the pile this truck's money lands on

    void SetPositionIndexAndY();
    void ChangeIndexAndPosition();
    // The departure: away from 0.5 s to 1.5 s after it began, then back with "Go" cleared.
    Routine ResetAfterFully();
    void MoneySpawn();

    void Update() override;
    void OnTriggerStay(Collider& other) override;
};
