/*
 * Fills a grid with products and lets carriers take them from the top. Hay comes from the
 * SpawnProduct routine, while crates and packs come one at a time through SpawnAfterPermit; both
 * reach Place, which keeps productList and the slot cursor in step. Awake must run first, because
 * the wiring result it stores gates Start, spawning and pickup. The count is saved after a spawn
 * or a pickup and rebuilt in Start.
 */
#include "game/production/ProduceObject.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/store/SaveStore.h"
#include "engine/text/NumberText.h"
#include "engine/text/ShortText.h"
#include "game/feedback/MaxTag.h"
#include "game/flow/SaveKeys.h"
#include "game/player/FarmerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/production/StationGrid.h"
#include "game/production/Wiring.h"

void ProduceObject::Awake() {
    const std::optional<ProducerKind> named = ProducerKindNamed(producerName);
    Wiring wiring(*this);
    // Place reads the child of posParent at posIndex, so there must be a child for each slot. That
    // test passes when posParent is null, which leaves the report to the line before it and avoids
    // reading through the null reference.
    wiring
        .Require(named.has_value(), "producerName",
                 "\"" + ShortText::Of(producerName) +
                     "\" is not a producer (HayProducer, MilkCrateProducer or MilkPackProducer)")
        .Require(static_cast<bool>(produceObject), "produceObject", "is not set")
        .Require(!pos.empty(), "pos", "has no slot")
        .Require(static_cast<bool>(posParent), "posParent", "is not set")
        .Require(!posParent || posParent->transform().childCount() >= static_cast<int>(pos.size()),
                 "posParent", "has fewer children than pos has slots")
        .Require(!idForSave.empty(), "idForSave", "is empty")
        .Require(!timeToSpawn.empty(), "timeToSpawn", "is empty");
    wired_ = wiring.ok();
    // An unknown name leaves kind_ at its default of Hay, so code that asks for hay has to look at
    // wired_ too, as MakesHay does.
    if (named) kind_ = *named;
}

void ProduceObject::SpawnAfterPermit() {
    // The room test sits here and in SpawnProduct because Spawn itself adds a product without
    // looking at maxProduct.
    if (wired_ && static_cast<int>(productList.size()) < maxProduct) Spawn();
}

void ProduceObject::UpgradeFunction(UpgradeKind upgradeObject) {
    // The limit is tested before the subtraction, so the interval stays above zero: 0.15 still
    // passes and becomes 0.05, and the next upgrade is refused.
    if (upgradeObject != UpgradeKind::Hay || !CanHurryHay()) return;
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
    // Only packs have their rotation reset under the anchor; the other kinds keep the one they
    // were made with.
    if (kind_ == ProducerKind::MilkPack) placed.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Centres the product on its anchor in x and z but keeps its height, which sets the layers
    // apart.
    placed.SetLocalPosition(glm::vec3(0.0f, placed.localPosition().y, 0.0f));
    productList.emplace_back(product);
    // The cursor moves on first, and SetPositionIndexAndY then works from the moved value.
    ++posIndex;
    SetPositionIndexAndY();
}

void ProduceObject::Spawn() {
    // Place is kept apart from saving so that Start can rebuild a whole grid without a write for
    // each product.
    Place();
    SaveProductCount();
}

std::string ProduceObject::IntervalText(float seconds) {
    std::string form = NumberText::FormatGeneral(seconds);
    if (seconds > 1.0f) return form;
    // A positive interval never reads as no time at all: below a tenth (the floor of the
    // upgrades is 0.0999999 s) it shows the least tenth.
    if (seconds > 0.0f && seconds < 0.1f) return "0.1";
    // The form's first character, ".", its third: "0.45" shows "0.4". A form without a third
    // character ("1") or in exponent form ("1.490116E-08") shows the value cut to one decimal.
    if (form.size() >= 3 && form.find('E') == std::string::npos)
        return std::string{form[0], '.', form[2]};
    // An interval of exactly 1 arrives here, as its form "1" is too short: the floor gives 10
    // tenths, then 10 / 10 and 10 % 10 make "1.0".
    float tenths = std::floor(seconds * 10.0f);
    return NumberText::FormatInt(static_cast<std::int64_t>(tenths) / 10) + "." +
           NumberText::FormatInt(static_cast<std::int64_t>(tenths) % 10);
}

void ProduceObject::TimerTextFixed() {
    if (Text* text = timerText.get()) text->text = IntervalText(timeToSpawn[0]) + " s";
}

Routine ProduceObject::SpawnProduct() {
    for (;;) {
        // The first bale is made before any wait. On a full grid the loop keeps turning, so work
        // resumes at the first pass after a carrier has made room.
        if (static_cast<int>(productList.size()) < maxProduct) {
            if (FarmerAnimation* farmer = farmerAnim.get()) farmer->AnimationChange("Work");
            Spawn();
        } else if (FarmerAnimation* farmer = farmerAnim.get()) {
            farmer->AnimationChange("Idle");
        }
        // The interval is read afresh on each pass, so an upgrade takes effect from the next wait,
        // not the one already running.
        co_await Wait{timeToSpawn[0]};
    }
}

void ProduceObject::Start() {
    if (!wired_) return;
    SaveStore& store = world().store();
    if (store.HasKey(idForSave)) {
        int count = store.GetInt(idForSave);
        if (count < 0 || count > MOST_SAVED_PRODUCTS) {
            Log::Warning("Saved count {} of producer {} ({}) is out of range; it starts empty",
                         count, gameObject().name, idForSave);
            count = 0;
        }
        // The restored count is not held to maxProduct: 12 saved products with a maximum of 10 all
        // come back, and no more are made until fewer than 10 remain.
        for (int i = 0; i < count; ++i) Place();
    }
    const bool hay = kind_ == ProducerKind::Hay;
    if (hay && store.HasKey(SaveKeys::HAY_SPEED)) {
        float saved = store.GetFloat(SaveKeys::HAY_SPEED);
        if (std::isfinite(saved) && saved > 0.0f)
            timeToSpawn[0] = saved;
        else
            Log::Warning("Saved hay interval {} is out of range; keeping {} s", saved,
                         timeToSpawn[0]);
        TimerTextFixed();
    }
    // Only hay runs on its own timer; the other kinds stay still until their station calls
    // SpawnAfterPermit.
    if (hay) {
        StartRoutine(SpawnProduct());
        TimerTextFixed();
    }
}

void ProduceObject::OnTriggerStay(Collider& other) {
    GameObject& visitor = other.gameObject();
    if (!visitor.CompareTag("Player") && !visitor.CompareTag("HelpWorker")) return;
    // The empty test has to come before back() is read below.
    if (!wired_ || productList.empty()) return;
    PlayerCarry* carrier = visitor.GetComponent<PlayerCarry>();
    if (!carrier) return;
    GameObject& top = *productList.back();
    // The carrier changes productList itself through the reference it is given, so comparing sizes
    // is how this method learns whether something was taken.
    const std::size_t had = productList.size();
    switch (kind_) {
        case ProducerKind::Hay:
            carrier->GetHay(top, *this);
            break;
        case ProducerKind::MilkCrate:
            carrier->GetCrate(top, *this);
            break;
        case ProducerKind::MilkPack:
            carrier->GetPack(top, *this);
            break;
    }
    // A visitor with full hands takes nothing, step after step: the count stays saved.
    if (productList.size() != had) SaveProductCount();
}

void ProduceObject::Update() {
    // At or above the maximum counts as full, which also covers a restored grid holding more than
    // maxProduct.
    if (MaxTag* tag = maxTag.get()) tag->Show(static_cast<int>(productList.size()) >= maxProduct);
}
