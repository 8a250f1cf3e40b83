// A producer: makes product objects (hay bales on its own timer, milk crates and packs when its
// input station lets it) and keeps them in a grid of slots until a carrier takes the top one.
// Its product count is saved, so it comes back filled after a restart.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/expansion/UpgradeKind.h"
#include "game/production/ProducerKind.h"

class Collider;
class MaxTag;
class FarmerAnimation;

class ProduceObject : public Component {
public:
    Prefab produceObject;            // the product to copy
    int maxProduct = 0;              // makes nothing while holding this many
    float yPos = 0.0f;               // height of one grid layer
    std::vector<glm::vec3> pos;      // world position of each slot of the current layer
    Ref<GameObject> posParent;       // its child i is the anchor of slot i
    std::vector<float> timeToSpawn;  // element 0: seconds between two hay bales
    std::string producerName;        // "HayProducer", "MilkCrateProducer" or "MilkPackProducer"
    std::vector<Ref<GameObject>> productList;  // oldest first; the last is the top
    Ref<FarmerAnimation> farmerAnim;           // the farmer beside the hay producer
    int posIndex = 0;                          // the slot the next product fills
    Ref<Text> timerText;                       // shows the hay interval
    std::string idForSave;                     // saved-state key of the product count
    Ref<MaxTag> maxTag;                        // over the grid while it is full

    // The input station consumed one item: make one product if there is room.
    void SpawnAfterPermit();
    // After a hay upgrade, on every producer: the hay producer's interval shrinks by 0.1 s.
    void UpgradeFunction(UpgradeKind upgradeObject);
    // A working hay producer, and one whose interval a hay upgrade can still shorten.
    bool MakesHay() const { return wired_ && kind_ == ProducerKind::Hay; }
    bool CanHurryHay() const { return MakesHay() && timeToSpawn[0] > 0.1f; }
    // The grid cursor one slot back, just before a carrier takes the top product.
    void ChangeIndexAndPosition();
    void SaveProductCount();
    void Spawn();
    void SetPositionIndexAndY();
    void TimerTextFixed();
    // The hay cycle: a bale when there is room, then a wait of the interval, for ever.
    Routine SpawnProduct();

    // The interval's number on its label (which adds " s"): the text form above 1 s, else one
    // decimal cut (not rounded), and 0.1 for any positive interval below a tenth.
    static std::string IntervalText(float seconds);
    // Saved counts beyond this are taken for a damaged save.
    static constexpr int MOST_SAVED_PRODUCTS = 100000;

    // Resolves producerName and checks the wiring, once.
    void Awake() override;
    // Shows the "MAX" tag while the grid is full.
    void Update() override;
    void Start() override;
    void OnTriggerStay(Collider& other) override;

private:
    ProducerKind kind_ = ProducerKind::Hay;
    // Woke with every reference and name it needs; an unsound producer does nothing.
    bool wired_ = false;

    // Steps 1 to 3 of a new product and the list and cursor updates, without saving.
    void Place();
};
