#include "game/production/MoneyModelManager.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/StationGrid.h"

void MoneyModelManager::SpawnMoney() { StartRoutine(OpenMoney()); }

Routine MoneyModelManager::OpenMoney() {
    for (int i = 0; i < moneyOpenCount; ++i) {
        co_await Wait{0.15f};
        MakeMoney();
        SaveSystem();
    }
}

void MoneyModelManager::MakeMoney() {
    glm::vec3 slot = pos[static_cast<std::size_t>(posIndex)];
    GameObject& money = world().Instantiate(moneyObject, slot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                            &posParent->transform());
    money.transform().SetLocalPosition(slot);
    money.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    moneyList.emplace_back(money);
    ++posIndex;
    SetPositionIndexAndY();
}

void MoneyModelManager::SaveSystem() {
    world().store().SetInt(moneyID, static_cast<int>(moneyList.size()));
}

void MoneyModelManager::RestartIndexAndPosition() { StationGrid::StepBack(pos, posIndex, yPos); }

void MoneyModelManager::AddMoneyFromBank() { moneyManager->AddMoney(); }

void MoneyModelManager::SetPositionIndexAndY() { StationGrid::StepForward(pos, posIndex, yPos); }

void MoneyModelManager::Start() {
    moneyManager = world().FindObjectOfType<MoneyManager>();
    SaveStore& store = world().store();
    if (!store.HasKey(moneyID)) return;
    int count = store.GetInt(moneyID);
    if (count < 0 || count > ProduceObject::MOST_SAVED_PRODUCTS) {
        Log::Warning("Saved count {} of money pile {} ({}) is out of range; it starts empty", count,
                     gameObject().name, moneyID);
        return;
    }
    for (int i = 0; i < count; ++i) MakeMoney();
}

void MoneyModelManager::OnTriggerStay(Collider& other) {
    GameObject& visitor = other.gameObject();
    if (!visitor.CompareTag("Player") || moneyList.empty()) return;
    PlayerCarry* carrier = visitor.GetComponent<PlayerCarry>();
    if (!carrier) return;
    carrier->GetMoney(*this);
    SaveSystem();
}
