#include "content/bot/FarmBot.h"

#include <algorithm>

#include "content/BuildList.h"
#include "content/FarmSceneBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace {

// Close enough to the middle of a station's trigger to stand and let the hand-off run.
constexpr float ARRIVED = 0.3f;

template <typename T>
Ref<T> Seen(World& world, const char* name) {
    GameObject* object = world.Find(name);
    return object ? Ref<T>(object->GetComponent<T>()) : Ref<T>();
}

int Count(const Ref<ProduceObject>& producer) {
    return static_cast<int>(producer->productList.size());
}

int Count(const Ref<ProducePermit>& station) {
    return static_cast<int>(station->productList.size());
}

}  // namespace

bool FarmBot::View::Complete() const {
    return player && carry && joystick && hay && crates && packs && crateStation && packStation &&
           truck && pile;
}

void FarmBot::Act(World& world) {
    if (world.scenes().loadPending()) return;
    if (Look(world))
        PlayFarm(world);
    else if (world.scenes().activeSceneIndex() == BuildList::CHARACTER_CHOICE)
        ChooseCharacter(world);
}

void FarmBot::ChooseCharacter(World& world) {
    std::vector<Button*> buttons = world.FindObjectsOfType<Button>();
    if (buttons.empty()) return;
    Button& button = *buttons[static_cast<std::size_t>(
        std::clamp(character_, 0, static_cast<int>(buttons.size()) - 1))];
    // A tap: down in one frame, up in the next, both inside the button.
    Input::Of(world).SetPointer(tapFrame_ == 0, button.position);
    tapFrame_ = tapFrame_ == 0 ? 1 : 0;
}

bool FarmBot::Look(World& world) {
    if (view_.Complete()) return true;
    view_ = {};
    task_ = Task::None;
    holding_ = false;
    GameObject* player = world.Find(FarmSceneBuilder::PLAYER);
    if (!player) return false;
    view_.player = player;
    view_.carry = player->GetComponent<PlayerCarry>();
    view_.joystick = world.FindObjectOfType<Joystick>();
    view_.hay = Seen<ProduceObject>(world, FarmSceneBuilder::HAY_PRODUCER);
    view_.crateStation = Seen<ProducePermit>(world, FarmSceneBuilder::MILK_CRATE_STATION);
    view_.packStation = Seen<ProducePermit>(world, FarmSceneBuilder::MILK_PACK_STATION);
    if (view_.crateStation) view_.crates = view_.crateStation->producer();
    if (view_.packStation) view_.packs = view_.packStation->producer();
    view_.truck = Seen<TransportationManager>(world, FarmSceneBuilder::TRUCK);
    view_.pile = Seen<MoneyModelManager>(world, FarmSceneBuilder::MONEY_PILE);
    return view_.Complete();
}

FarmBot::Task FarmBot::Choose() const {
    const PlayerCarry& carry = *view_.carry;
    if (!carry.hayProductList.empty()) return Task::DeliverHay;
    if (!carry.milkCrateList.empty()) return Task::DeliverCrates;
    if (!carry.milkPackList.empty()) return Task::LoadTruck;
    if (!view_.pile->moneyList.empty()) return Task::Sweep;
    if (Count(view_.packs) > 0 || Count(view_.packStation) > 0) return Task::TakePacks;
    if (Count(view_.crates) > 0 || Count(view_.crateStation) > 0) return Task::TakeCrates;
    return Task::TakeHay;
}

bool FarmBot::Done(bool arrived) const {
    const PlayerCarry& carry = *view_.carry;
    auto full = [&carry](int kind) {
        return static_cast<int>(carry.ListOf(kind).size()) >= carry.maximumProducts[kind];
    };
    switch (task_) {
        case Task::None:
            return true;
        case Task::TakeHay:
            return full(PlayerCarry::HAY) || !carry.milkCrateList.empty() ||
                   !carry.milkPackList.empty();
        case Task::DeliverHay:
            return carry.hayProductList.empty();
        // At a producer fed by a station, wait while the station still has items to turn.
        case Task::TakeCrates:
            return full(PlayerCarry::CRATE) ||
                   (arrived && Count(view_.crates) == 0 && Count(view_.crateStation) == 0);
        case Task::DeliverCrates:
            return carry.milkCrateList.empty();
        case Task::TakePacks:
            return full(PlayerCarry::PACK) ||
                   (arrived && Count(view_.packs) == 0 && Count(view_.packStation) == 0);
        case Task::LoadTruck:
            return carry.milkPackList.empty();
        case Task::Sweep:
            return arrived && view_.pile->moneyList.empty();
    }
    return true;
}

GameObject& FarmBot::Place(Task task) const {
    switch (task) {
        case Task::DeliverHay:
            return view_.crateStation->gameObject();
        case Task::TakeCrates:
            return view_.crates->gameObject();
        case Task::DeliverCrates:
            return view_.packStation->gameObject();
        case Task::TakePacks:
            return view_.packs->gameObject();
        case Task::LoadTruck:
            return view_.truck->gameObject();
        case Task::Sweep:
            return view_.pile->gameObject();
        case Task::None:
        case Task::TakeHay:
            break;
    }
    return view_.hay->gameObject();
}

void FarmBot::PlayFarm(World& world) {
    glm::vec3 at = view_.player->transform().position();
    auto distanceTo = [&at](const GameObject& place) {
        glm::vec3 target = place.transform().position();
        return glm::length(glm::vec2(target.x - at.x, target.z - at.z));
    };
    if (task_ == Task::None || Done(distanceTo(Place(task_)) < ARRIVED)) task_ = Choose();
    glm::vec3 target = Place(task_).transform().position();
    if (distanceTo(Place(task_)) < ARRIVED)
        Release(world);
    else
        Steer(world, at, target);
}

void FarmBot::Steer(World& world, glm::vec3 from, glm::vec3 to) {
    Input& input = Input::Of(world);
    const Joystick& stick = *view_.joystick;
    if (!holding_) {
        // The finger goes down on the joystick; the stick's centre is where it lands.
        holding_ = true;
        stickCentre_ = stick.position;
        input.SetPointer(true, stickCentre_);
        return;
    }
    glm::vec2 way(to.x - from.x, to.z - from.z);
    way /= glm::length(way);
    input.SetPointer(true, stickCentre_ + glm::vec2(way.x, -way.y) * stick.radius);
}

void FarmBot::Release(World& world) {
    if (!holding_) return;
    holding_ = false;
    Input::Of(world).SetPointer(false, stickCentre_);
}
