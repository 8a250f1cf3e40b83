#include "game/production/ProduceObject.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/text/NumberText.h"
#include "game/flow/SaveKeys.h"
#include "game/player/FarmerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/production/StationGrid.h"

void ProduceObject::SpawnAfterPermit() {
    if (static_cast<int>(productList.size()) < maxProduct) Spawn();
}

void ProduceObject::UpgradeFunction(std::string_view upgradeObject) {
    if (upgradeObject != "Hay" || producerName != "HayProducer") return;
    if (!(timeToSpawn[0] > 0.1f)) return;
    timeToSpawn[0] -= 0.1f;
    world().store().SetFloat(SaveKeys::HAY_SPEED, timeToSpawn[0]);
    TimerTextFixed();
}

void ProduceObject::ChangeIndexAndPosition() { StationGrid::StepBack(pos, posIndex, yPos); }

void ProduceObject::SaveProductCount() {
    world().store().SetInt(idForSave, static_cast<int>(productList.size()));
}

void ProduceObject::SetPositionIndexAndY() { StationGrid::StepForward(pos, posIndex, yPos); }

void ProduceObject::Place() {
    Transform& anchor = *posParent->transform().GetChild(posIndex);
    GameObject& product =
        world().Instantiate(produceObject, pos[static_cast<std::size_t>(posIndex)],
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &anchor);
    Transform& placed = product.transform();
    if (producerName == "MilkPackProducer")
        placed.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    placed.localPosition = glm::vec3(0.0f, placed.localPosition.y, 0.0f);
    productList.emplace_back(product);
    ++posIndex;
    SetPositionIndexAndY();
}

void ProduceObject::Spawn() {
    Place();
    SaveProductCount();
}

std::string ProduceObject::IntervalText(float seconds) {
    std::string form = NumberText::FormatGeneral(seconds);
    if (seconds > 1.0f) return form;
    // The form's first character, ".", its third: "0.45" shows "0.4". A form without a third
    // character ("1") or in exponent form ("1.490116E-08") shows the value cut to one decimal.
    if (form.size() >= 3 && form.find('E') == std::string::npos)
        return std::string{form[0], '.', form[2]};
    float tenths = std::floor(seconds * 10.0f);
    return NumberText::FormatInt(static_cast<std::int64_t>(tenths) / 10) + "." +
           NumberText::FormatInt(static_cast<std::int64_t>(tenths) % 10);
}

void ProduceObject::TimerTextFixed() {
    if (Text* text = timerText.get()) text->text = IntervalText(timeToSpawn[0]);
}

Routine ProduceObject::SpawnProduct() {
    for (;;) {
        if (static_cast<int>(productList.size()) < maxProduct) {
            if (FarmerAnimation* farmer = farmerAnim.get()) farmer->AnimationChange("Work");
            Spawn();
        } else if (FarmerAnimation* farmer = farmerAnim.get()) {
            farmer->AnimationChange("Idle");
        }
        co_await Wait{timeToSpawn[0]};
    }
}

void ProduceObject::Start() {
    SaveStore& store = world().store();
    if (store.HasKey(idForSave)) {
        int count = store.GetInt(idForSave);
        if (count < 0 || count > MOST_SAVED_PRODUCTS) {
            Log::Warning("Saved count {} of producer {} ({}) is out of range; it starts empty",
                         count, gameObject().name, idForSave);
            count = 0;
        }
        for (int i = 0; i < count; ++i) Place();
    }
    bool hay = producerName == "HayProducer";
    if (hay && store.HasKey(SaveKeys::HAY_SPEED)) {
        float saved = store.GetFloat(SaveKeys::HAY_SPEED);
        if (std::isfinite(saved) && saved > 0.0f)
            timeToSpawn[0] = saved;
        else
            Log::Warning("Saved hay interval {} is out of range; keeping {} s", saved,
                         timeToSpawn[0]);
        TimerTextFixed();
    }
    if (hay) {
        StartRoutine(SpawnProduct());
        TimerTextFixed();
    }
}

void ProduceObject::OnTriggerStay(Collider& other) {
    GameObject& visitor = other.gameObject();
    if (!visitor.CompareTag("Player") && !visitor.CompareTag("HelpWorker")) return;
    if (productList.empty()) return;
    PlayerCarry* carrier = visitor.GetComponent<PlayerCarry>();
    if (!carrier) return;
    GameObject& top = *productList.back();
    if (producerName == "HayProducer")
        carrier->GetHay(top, *this);
    else if (producerName == "MilkCrateProducer")
        carrier->GetCrate(top, *this);
    else if (producerName == "MilkPackProducer")
        carrier->GetPack(top, *this);
    SaveProductCount();
}
