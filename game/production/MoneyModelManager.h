// A money pile: grows by five money objects for every pack loaded onto its truck, gives them
// all to the player who walks onto it, and keeps its count saved. It shows at most
// SHOWN_LAYERS layers of its grid; money beyond them is counted, not made, and comes up into
// the grid as the player sweeps, so a pile left to grow for days costs no more than a full one.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

class Collider;
class MoneyManager;

class MoneyModelManager : public Component {
public:
    // The layers of the grid the pile shows; what lies beyond them is counted in hiddenMoney.
    static constexpr int SHOWN_LAYERS = 20;

    Prefab moneyObject;                      // the money object to copy
    float yPos = 0.0f;                       // height of one layer of the pile
    std::vector<glm::vec3> pos;              // local slot positions under posParent, current layer
    Ref<GameObject> posParent;               // parent of the money objects
    std::vector<Ref<GameObject>> moneyList;  // the money shown, oldest first
    int hiddenMoney = 0;                     // money on the pile beyond the shown layers
    int posIndex = 0;                        // the slot the next money object fills
    int moneyOpenCount = 5;                  // money objects per loaded pack
    Ref<MoneyManager> moneyManager;          // the wallet, found at start
    std::string moneyID;                     // saved-state key of the pile's count

    // One loaded pack: five money objects, 0.15 s apart.
    void SpawnMoney();
    Routine OpenMoney();
    // Writes the pile's count, shown and hidden, under moneyID.
    void SaveSystem();
    // The cursor one slot back, for each money object taken.
    void RestartIndexAndPosition();
    // Credits one money object to the wallet.
    void AddMoneyFromBank();
    void SetPositionIndexAndY();

    // The money on the pile: shown and hidden. Every count it reaches is one the pile reads
    // back at its next start.
    int MoneyCount() const;
    // The most money objects the pile shows at once.
    int MostShown() const;

    void Start() override;
    void OnTriggerStay(Collider& other) override;

private:
    // One more money object on the pile: shown while the layers have room, else hidden.
    void AddOne();
    void ShowOne();
    // After a sweep: hidden money comes up into the emptied layers.
    void ShowHidden();

    // The pile reached the end of the saved count's range (its warning is written).
    bool full_ = false;
};
