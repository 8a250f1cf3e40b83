// A money pile: grows by five money objects for every pack loaded onto its truck, gives them
// all to the player who walks onto it, and keeps its count saved.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

class Collider;
class MoneyManager;

class MoneyModelManager : public Component {
public:
    Prefab moneyObject;                      // the money object to copy
    float yPos = 0.0f;                       // height of one layer of the pile
    std::vector<glm::vec3> pos;              // local slot positions under posParent, current layer
    Ref<GameObject> posParent;               // parent of the money objects
    std::vector<Ref<GameObject>> moneyList;  // oldest first
    int posIndex = 0;                        // the slot the next money object fills
    int moneyOpenCount = 5;                  // money objects per loaded pack
    Ref<MoneyManager> moneyManager;          // the wallet, found at start
    std::string moneyID;                     // saved-state key of the pile's count

    // One loaded pack: five money objects, 0.15 s apart.
    void SpawnMoney();
    Routine OpenMoney();
    void SaveSystem();
    // The cursor one slot back, for each money object taken.
    void RestartIndexAndPosition();
    // Credits one money object to the wallet.
    void AddMoneyFromBank();
    void SetPositionIndexAndY();

    void Start() override;
    void OnTriggerStay(Collider& other) override;

private:
    void MakeMoney();
};
