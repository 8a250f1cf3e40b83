/*
 * Grows a pile of money one object at a time and hands it to the player who stands on it.
 * Additions from SpawnMoney go through AddOne, which either places an object in the grid or raises
 * hiddenMoney. A sweep empties moneyList through PlayerCarry, then ShowHidden refills the grid
 * from the hidden count. Only the sum is saved, so Start loads it all as hidden and lets
 * ShowHidden split it again.
 */
#include "game/production/MoneyModelManager.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/store/SaveStore.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyManager.h"
#include "game/production/StationGrid.h"

namespace {

// The count is saved as a 32-bit integer: a pile stops growing at its end, so that every count
// it writes is one it reads back.
constexpr int MOST_MONEY = std::numeric_limits<int>::max();

}  // namespace

void MoneyModelManager::SpawnMoney() { StartRoutine(OpenMoney()); }

Routine MoneyModelManager::OpenMoney() {
    for (int i = 0; i < moneyOpenCount; ++i) {
        // The wait comes before each object, so with five the last lands after 0.75 s. Saving
        // inside the loop keeps those already added if the game stops midway.
        co_await Wait{0.15f};
        AddOne();
        SaveSystem();
    }
}

int MoneyModelManager::MoneyCount() const {
    return static_cast<int>(moneyList.size()) + hiddenMoney;
}

// Nine slots give 9 * 20 = 180 objects.
int MoneyModelManager::MostShown() const { return static_cast<int>(pos.size()) * SHOWN_LAYERS; }

void MoneyModelManager::AddOne() {
    if (static_cast<int>(moneyList.size()) < MostShown()) {
        ShowOne();
        return;
    }
    // Tested before the increment, so hiddenMoney cannot push the sum past the range of an int.
    if (MoneyCount() == MOST_MONEY) {
        if (!full_)
            Log::Warning("Money pile {} ({}) holds {}, the most it can count; it grows no more",
                         gameObject().name, moneyID, MOST_MONEY);
        full_ = true;
        return;
    }
    ++hiddenMoney;
}

void MoneyModelManager::ShowOne() {
    glm::vec3 slot = pos[static_cast<std::size_t>(posIndex)];
    GameObject& money = world().Instantiate(moneyObject, slot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                            &posParent->transform());
    // The slot is relative to posParent, so it is written again as a local position once the
    // object has its parent.
    money.transform().SetLocalPosition(slot);
    money.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    moneyList.emplace_back(money);
    ++posIndex;
    SetPositionIndexAndY();
}

void MoneyModelManager::ShowHidden() {
    // With room for 180 and a loaded count of 200, 180 objects are shown and 20 stay hidden. The
    // smaller of the two numbers keeps hiddenMoney from going below zero.
    const int shown = std::min(hiddenMoney, MostShown() - static_cast<int>(moneyList.size()));
    hiddenMoney -= shown;
    for (int i = 0; i < shown; ++i) ShowOne();
}

void MoneyModelManager::SaveSystem() { world().store().SetInt(moneyID, MoneyCount()); }

void MoneyModelManager::RestartIndexAndPosition() { StationGrid::StepBack(pos, posIndex, yPos); }

void MoneyModelManager::AddMoneyFromBank() { moneyManager->AddMoney(); }

void MoneyModelManager::SetPositionIndexAndY() { StationGrid::StepForward(pos, posIndex, yPos); }

void MoneyModelManager::Start() {
    moneyManager = world().FindObjectOfType<MoneyManager>();
    SaveStore& store = world().store();
    if (!store.HasKey(moneyID)) return;
    const int count = store.GetInt(moneyID);
    if (count < 0) {
        Log::Warning("Saved count {} of money pile {} ({}) is out of range; it starts empty", count,
                     gameObject().name, moneyID);
        return;
    }
    hiddenMoney = count;
    ShowHidden();
}

void MoneyModelManager::OnTriggerStay(Collider& other) {
    GameObject& visitor = other.gameObject();
    if (!visitor.CompareTag("Player") || moneyList.empty()) return;
    PlayerCarry* carrier = visitor.GetComponent<PlayerCarry>();
    if (!carrier) return;
    carrier->GetMoney(*this);
    full_ = false;
    // Has to follow GetMoney, since the room is measured from what is left in moneyList.
    ShowHidden();
    SaveSystem();
}
