// An input station: the receiving side of the milk-crate or milk-pack producer. Carriers drop
// items onto its grid; on a fixed timer it consumes the top item and lets its producer (the
// producer on the station's first child) make one product, while that producer has room.
// Nothing of it is saved.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/production/ProducerKind.h"

class Collider;
class MaxTag;
class ProduceObject;

class ProducePermit : public Component {
public:
    float yPos = 0.0f;           // height of one grid layer
    std::vector<glm::vec3> pos;  // local slot positions under posParent, current layer
    Ref<GameObject> posParent;   // parent of the stored items
    float destroyTime = 1.0f;    // seconds between two consumption steps
    std::vector<Ref<GameObject>> productList;  // oldest first; the last is the top
    std::string permitName;      // "MilkCrateProducer" (takes hay) or "MilkPackProducer"
    int posIndex = 0;            // the slot the next delivered item fills
    Ref<GameObject> farmerAnim;  // carries the milk-crate farmer's animation
    int max = 0;                 // capacity
    Ref<MaxTag> maxTag;          // over the grid while it is full

    // After a delivery placed an item at posIndex and moved the cursor on by one.
    void SetPositionIndexAndY();
    // The cursor one slot back, after the top item left.
    void ChangeIndexAndPosition();
    // Over capacity: the top item (the one just delivered) is destroyed.
    void MaximumControl();
    // Consumes the top item.
    void DestroyObjectForProducer();
    // The consumption cycle, for ever.
    Routine DestroyProduct();

    // The station's producer: the one on its first child, found when the station woke.
    ProduceObject* producer() const;
    // Woke with every reference and name it needs; an unsound station does nothing.
    bool wired() const { return wired_; }

    // Resolves permitName, finds the producer and checks the wiring, once.
    void Awake() override;
    // Shows the "MAX" tag while the grid is full.
    void Update() override;
    void Start() override;
    void OnTriggerStay(Collider& other) override;

private:
    ProducerKind kind_ = ProducerKind::MilkCrate;
    Ref<ProduceObject> producer_;
    bool wired_ = false;

    void RemoveTop();
};
