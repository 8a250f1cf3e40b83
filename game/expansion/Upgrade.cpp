/*
 * Offers the player an upgrade in return for a rewarded ad. Entering the trigger shows the dialog,
 * PlayerAction passes on the button pressed, and AfterAd applies the reward and closes the dialog.
 * The name in upgradeObjects decides which saved level rises and what else the reward changes.
 */
#include "game/expansion/Upgrade.h"

#include "engine/physics/Collider.h"
#include "engine/store/SaveStore.h"
#include "game/expansion/OfferDialog.h"
#include "game/feedback/SoundControl.h"
#include "game/flow/SaveKeys.h"
#include "game/production/MoneyManager.h"
#include "game/production/ProduceObject.h"
#include "services/AdPlacements.h"

// An unknown name yields an empty key, which callers test before touching the store; known kinds
// other than hay use the increase level.
SavedKey<int> Upgrade::LevelKey() const {
    const std::optional<UpgradeKind> kind = UpgradeKindNamed(upgradeObjects);
    if (!kind) return {};
    return *kind == UpgradeKind::Hay ? SaveKeys::HAY_LEVEL : SaveKeys::INCREASE_LEVEL;
}

void Upgrade::Awake() {
    const SavedKey<int> key = LevelKey();
    if (key.text.empty()) return;
    SaveStore& store = world().store();
    if (Text* text = levelText.get()) text->text = "Level " + std::to_string(store.GetInt(key, 1));
    if (!store.HasKey(key)) store.SetInt(key, 1);
}

void Upgrade::Start() { ShowWhatNextGives(); }

// The text changes only when some producer makes hay and none can be hurried further; the first
// one that still can ends the search.
void Upgrade::ShowWhatNextGives() {
    Text* text = nextText.get();
    if (!text || UpgradeKindNamed(upgradeObjects) != UpgradeKind::Hay) return;
    bool anyHay = false;
    for (const ProduceObject* producer : world().FindObjectsOfType<ProduceObject>()) {
        if (producer->CanHurryHay()) return;
        anyHay = anyHay || producer->MakesHay();
    }
    if (anyHay) text->text = "Hay at its fastest";
}

void Upgrade::OnTriggerEnter(Collider& other) {
    // The flag stays set after the dialog closes, so the offer returns only once the player has
    // left and come back.
    if (!other.gameObject().CompareTag("Player") || isIn) return;
    isIn = true;
    OfferDialog::Show(world(), window, player);
}

void Upgrade::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) isIn = false;
}

void Upgrade::PlayerAction(bool _status) {
    // The reward may arrive after the station is gone; the callback then finds an empty reference
    // and does nothing.
    Ref<Upgrade> station(*this);
    OfferDialog::Answer(world(), _status, Orvane::SDK::AdPlacements::Upgrade(upgradeObjects),
                        window, player, [station] {
                            if (Upgrade* target = station.get()) target->AfterAd();
                        });
}

void Upgrade::AfterAd() {
    SaveStore& store = world().store();
    const SavedKey<int> key = LevelKey();
    if (!key.text.empty()) {
        // Awake stored 1 if no level was saved, so the first reward writes 2.
        store.SetInt(key, store.GetInt(key) + 1);
        if (Text* text = levelText.get()) text->text = "Level " + std::to_string(store.GetInt(key));
    }
    const std::optional<UpgradeKind> kind = UpgradeKindNamed(upgradeObjects);
    if (kind == UpgradeKind::Hay)
        for (ProduceObject* producer : world().FindObjectsOfType<ProduceObject>())
            producer->UpgradeFunction(UpgradeKind::Hay);
    // Comes after the producers' upgrade, so the text reflects whether hay can still be hurried
    // now.
    ShowWhatNextGives();
    if (kind == UpgradeKind::Money)
        if (auto* wallet = world().FindObjectOfType<MoneyManager>()) wallet->ChangePackPrice();
    if (SoundControl* sounds = sound.get()) sounds->PlayOneShot(sounds->open, 0.01f);
    if (confettiFX)
        world().Instantiate(confettiFX, transform().position() + transform().up(),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    OfferDialog::Hide(world(), window, player);
}
