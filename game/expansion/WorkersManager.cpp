/*
 * Keeps the hired count in the store and derives the rest from it: that many workers from the
 * front of the list are switched on, and the same number is the index of the next hire and of its
 * area condition. ControlWorker turns this into a status line and isCan. When the player enters
 * the trigger with isCan set, the dialog opens, and its answer leads through the ad to AfterAd,
 * which raises the count and refreshes workers and status.
 */
#include "game/expansion/WorkersManager.h"

#include "engine/physics/Collider.h"
#include "engine/store/SaveStore.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/OfferDialog.h"
#include "game/feedback/SoundControl.h"
#include "game/flow/SaveKeys.h"
#include "services/AdPlacements.h"

namespace {

constexpr float CHECK_DELAY = 0.5f;
constexpr int AREAS_PER_HIRE = 3;

void SwitchOn(const Ref<GameObject>& object) {
    if (GameObject* found = object.get()) found->SetActive(true);
}

}  // namespace

void WorkersManager::Awake() {
    OpenWorker();
    StartRoutine(ControlAfteTime());
}

int WorkersManager::Hired() const { return world().store().GetInt(SaveKeys::WORKER); }

void WorkersManager::OpenWorker() {
    SaveStore& store = world().store();
    if (!store.HasKey(SaveKeys::WORKER)) {
        store.SetInt(SaveKeys::WORKER, 0);
        return;
    }
    // Clamped at zero because a negative count cast to an unsigned size would switch on every
    // worker. A saved 2 switches on entries 0 and 1.
    const auto hired = static_cast<std::size_t>(std::max(store.GetInt(SaveKeys::WORKER), 0));
    for (std::size_t i = 0; i < workers.size() && i < hired; ++i) {
        SwitchOn(workers[i].path);
        SwitchOn(workers[i].worker);
    }
}

void WorkersManager::CallControlAfterTime() { StartRoutine(ControlAfteTime()); }

Routine WorkersManager::ControlAfteTime() {
    // Until a first check has run, isCan stays false and BuyWorker refuses.
    co_await Wait{CHECK_DELAY};
    ControlWorker();
}

int WorkersManager::OpenedAreas(int hire) const {
    if (hire < 0 || hire >= static_cast<int>(_setups.size())) return 0;
    int opened = 0;
    // An area counts as opened once its pay-in component is gone; so does an empty entry.
    for (const Ref<ContactedToOpen>& area :
         _setups[static_cast<std::size_t>(hire)].contactedScripts)
        if (!area) ++opened;
    return opened;
}

void WorkersManager::ShowStatus(const char* text, bool badge, bool can) {
    if (Text* info = infoText.get()) info->text = text;
    if (GameObject* icon = adIcon.get()) icon->SetActive(badge);
    isCan = can;
}

void WorkersManager::ControlWorker() {
    const int hired = Hired();
    if (hired >= static_cast<int>(workers.size()))
        ShowStatus(ALL_HIRED, false, false);
    else if (OpenedAreas(hired) == AREAS_PER_HIRE)
        ShowStatus("", true, true);
    else
        ShowStatus(NOT_NEEDED, false, false);
}

void WorkersManager::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || isIn) return;
    if (Hired() < static_cast<int>(workers.size())) BuyWorker();
}

void WorkersManager::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) isIn = false;
}

void WorkersManager::BuyWorker() {
    if (!isCan) return;
    // isCan dates from the last check, so the areas are counted again before the dialog opens.
    if (OpenedAreas(Hired()) == AREAS_PER_HIRE) {
        isIn = true;
        OfferDialog::Show(world(), window, player);
    } else {
        ShowStatus(NOT_NEEDED, false, false);
    }
    ControlWorker();
}

void WorkersManager::PlayerAction(bool _status) {
    // The callback holds a Ref instead of this, since the post may be gone when the reward
    // arrives.
    Ref<WorkersManager> post(*this);
    OfferDialog::Answer(world(), _status, std::string(Orvane::SDK::AdPlacements::HIRE_WORKER),
                        window, player, [post] {
                            if (WorkersManager* target = post.get()) target->AfterAd();
                        });
}

void WorkersManager::AfterAd() {
    if (SoundControl* sounds = sound.get()) sounds->PlayOneShot(sounds->open, 0.01f);
    if (confettiFX)
        world().Instantiate(confettiFX, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    SaveStore& store = world().store();
    // The count must rise before OpenWorker and ControlWorker, which read it back: going from 1 to
    // 2 switches on entry 1 and makes entry 2 the next candidate.
    store.SetInt(SaveKeys::WORKER, store.GetInt(SaveKeys::WORKER) + 1);
    ++hiresHere_;
    OpenWorker();
    OfferDialog::Hide(world(), window, player);
    ControlWorker();
}
