// [SECTION] index
// - Seeing the farm: counts, reachability, the look at each frame
// - Choosing a task: deliveries, spending, production
// - Dialogs and pauses
// - Walking: PlayFarm, Steer, Release
#include "content/bot/FarmBot.h"

#include <algorithm>
#include <limits>

#include "content/BuildList.h"
#include "content/farm/FarmHandle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/expansion/NewAreaOpen.h"
#include "game/expansion/OfferDialog.h"
#include "game/expansion/Upgrade.h"
#include "game/expansion/WorkersManager.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace {

// Close enough to the middle of a station's trigger to stand and let the hand-off run.
constexpr float ARRIVED = 0.3f;
// How long it waits for an ad after pressing "watch" before it closes the dialog.
constexpr float PATIENT_SECONDS = 3.0f;
constexpr float STUBBORN_SECONDS = 15.0f;
// How long it stands at a station whose dialog did not open before it moves on.
constexpr float NO_DIALOG_SECONDS = 2.0f;

int Count(const Ref<ProduceObject>& producer) {
    return static_cast<int>(producer->productList.size());
}

int Count(const Ref<ProducePermit>& station) {
    return static_cast<int>(station->productList.size());
}

bool Open(const Ref<ProducePermit>& station) { return station && station->isActiveAndEnabled(); }

bool Open(const Ref<ProduceObject>& producer) { return producer && producer->isActiveAndEnabled(); }

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Whether the segment a-b on the ground crosses the box with that centre and half extents.
bool Crosses(glm::vec2 a, glm::vec2 b, glm::vec2 centre, glm::vec2 half) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        float from = a[axis] - centre[axis], way = b[axis] - a[axis];
        if (std::abs(way) < 1e-6f) {
            if (std::abs(from) > half[axis]) return false;
            continue;
        }
        float t1 = (-half[axis] - from) / way, t2 = (half[axis] - from) / way;
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    return enter <= leave;
}

}  // namespace

FarmBot::FarmBot(int character, const Temper& temper)
    : character_(character), temper_(temper), random_(temper.seed) {}

bool FarmBot::Complete() const {
    return farm_.player && farm_.carry && farm_.joystick && farm_.wallet && !farm_.lines.empty() &&
           farm_.lines[0].hay && farm_.truck && farm_.pile;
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
    Tap(world, button.position);
}

// A tap: down in one frame, up in the next, both at the point. True once it is done.
bool FarmBot::Tap(World& world, glm::vec2 point) {
    Input::Of(world).SetPointer(tapFrame_ == 0, point);
    tapFrame_ = tapFrame_ == 0 ? 1 : 0;
    return tapFrame_ == 0;
}

bool FarmBot::Look(World& world) {
    if (handle_ && Complete()) return true;
    // A finger still on the joystick of a farm that went is lifted first, in a frame of its
    // own: the next farm's joystick is pressed only by a finger that comes down on it.
    if (holding_) {
        Release(world);
        return false;
    }
    farm_ = {};
    task_ = Task::None;
    handle_ = world.FindObjectOfType<FarmHandle>();
    if (!handle_) return false;
    farm_ = handle_->farm;
    if (!Complete()) return false;
    lastPosition_ = farm_.player->transform().position();
    return true;
}

glm::vec3 FarmBot::PlaceOf(const GameObject& object) const {
    // A fence's pad lies beside it: its trigger's centre.
    if (object.GetComponent<NewAreaOpen>())
        for (BoxCollider* box : object.GetComponents<BoxCollider>())
            if (box->isTrigger()) return object.transform().position() + box->center();
    return object.transform().position();
}

bool FarmBot::Reachable(glm::vec3 from, glm::vec3 to) const {
    // Nothing behind a closed fence can be reached.
    for (const Ref<NewAreaOpen>& closed : farm_.fences) {
        NewAreaOpen* fence = closed.get();
        if (!fence || !fence->gameObject().activeInHierarchy()) continue;
        for (BoxCollider* box : fence->gameObject().GetComponents<BoxCollider>()) {
            if (box->isTrigger()) continue;
            glm::vec3 centre = fence->transform().position() + box->center();
            if (Crosses({from.x, from.z}, {to.x, to.z}, {centre.x, centre.z},
                        {box->size().x * 0.5f, box->size().z * 0.5f}))
                return false;
        }
    }
    return true;
}

void FarmBot::Choose(World& world) {
    task_ = Task::None;
    target_ = nullptr;
    area_ = nullptr;
    arrivedAt_ = -1.0;
    dialogAnswered_ = false;
    // Spending comes before sweeping: with the workers loading the truck the pile is never
    // empty for long.
    if (ChooseDelivery(world) || ChooseSpending(world)) return;
    if (!farm_.pile->moneyList.empty()) {
        task_ = Task::Sweep;
        target_ = farm_.pile->gameObject();
        return;
    }
    ChooseProduction();
}

// What the farmer carries goes where it is taken: the nearest open station for its kind.
bool FarmBot::ChooseDelivery(World& world) {
    const PlayerCarry& carry = *farm_.carry;
    if (!carry.milkPackList.empty()) {
        task_ = Task::LoadTruck;
        target_ = farm_.truck->gameObject();
        return true;
    }
    bool hay = !carry.hayProductList.empty();
    if (!hay && carry.milkCrateList.empty()) return false;
    glm::vec3 at = farm_.player->transform().position();
    float nearest = std::numeric_limits<float>::max();
    for (const BuiltLine& line : farm_.lines) {
        const Ref<ProducePermit>& station = hay ? line.crateStation : line.packStation;
        if (!Open(station)) continue;
        float distance = Flat(at, station->transform().position());
        if (distance < nearest) {
            nearest = distance;
            task_ = hay ? Task::DeliverHay : Task::DeliverCrates;
            target_ = station->gameObject();
        }
    }
    // Nowhere to take it yet: the area that opens the station must be paid for first.
    return task_ != Task::None || ChooseSpending(world);
}

// The cheapest area the wallet can pay for, a due hire or a due upgrade.
bool FarmBot::ChooseSpending(World& world) {
    glm::vec3 at = farm_.player->transform().position();
    int cheapest = std::numeric_limits<int>::max();
    for (PayInArea* area : farm_.AreasLeft()) {
        if (area->opened() || area->price >= cheapest) continue;
        bool affordable = area->price <= 0 || farm_.wallet->CheckMoney(area->price);
        if (!affordable || !Reachable(at, PlaceOf(area->gameObject()))) continue;
        cheapest = area->price;
        area_ = area;
    }
    if (area_) {
        task_ = Task::PayIn;
        target_ = area_->gameObject();
        return true;
    }
    if (!farm_.carry->CarriedCount() && farm_.post && farm_.post->canHire() &&
        world.time().time >= nextHire_) {
        // A hire it turned down is offered again only after a while.
        nextHire_ = world.time().time + HIRE_AGAIN;
        task_ = Task::Hire;
        target_ = farm_.post->gameObject();
        return true;
    }
    if (!farm_.carry->CarriedCount() && !farm_.upgrades.empty() &&
        world.time().time >= nextUpgrade_) {
        nextUpgrade_ = world.time().time + UPGRADE_EVERY;
        const auto& upgrade =
            farm_.upgrades[static_cast<std::size_t>(upgradeTurn_++) % farm_.upgrades.size()];
        if (upgrade) {
            task_ = Task::Upgrade;
            target_ = upgrade->gameObject();
            return true;
        }
    }
    return false;
}

// Packs first, then crates, then hay, from the open line that has most of them ready.
void FarmBot::ChooseProduction() {
    struct Choice {
        Task task;
        int ready;
        Ref<GameObject> place;
    };
    Choice best{Task::TakeHay, -1, farm_.lines[0].hay->gameObject()};
    auto offer = [&best](Task task, int ready, GameObject& place) {
        if (ready > best.ready) best = {task, ready, place};
    };
    bool packStationOpen = false, crateStationOpen = false;
    for (const BuiltLine& line : farm_.lines) {
        packStationOpen = packStationOpen || Open(line.packStation);
        crateStationOpen = crateStationOpen || Open(line.crateStation);
    }
    // A farmer who holds something can only top up that kind.
    const PlayerCarry& carry = *farm_.carry;
    auto may = [&carry](ProducerKind kind) { return !carry.HoldsOtherThan(kind); };
    for (const BuiltLine& line : farm_.lines) {
        // Weighted so that packs count before crates and crates before hay.
        if (may(ProducerKind::MilkPack) && Open(line.packStation) &&
            Count(line.packs) + Count(line.packStation) > 0)
            offer(Task::TakePacks, 2000 + Count(line.packs), line.packs->gameObject());
        if (may(ProducerKind::MilkCrate) && packStationOpen && Open(line.crateStation) &&
            Count(line.crates) + Count(line.crateStation) > 0)
            offer(Task::TakeCrates, 1000 + Count(line.crates), line.crates->gameObject());
        if (may(ProducerKind::Hay) && Open(line.hay) && (crateStationOpen || best.ready < 0))
            offer(Task::TakeHay, Count(line.hay), line.hay->gameObject());
    }
    task_ = best.task;
    target_ = best.place;
}

bool FarmBot::Done(World& world, bool arrived) const {
    if (!target_) return true;
    const PlayerCarry& carry = *farm_.carry;
    auto full = [&carry](ProducerKind kind) {
        return static_cast<int>(carry.ListOf(kind).size()) >= carry.maximumProducts[kind];
    };
    auto other = [&carry](ProducerKind kind) { return carry.HoldsOtherThan(kind); };
    auto empty = [](GameObject& place) {
        ProduceObject* producer = place.GetComponent<ProduceObject>();
        ProducePermit* station =
            place.transform().parent()
                ? place.transform().parent()->gameObject().GetComponent<ProducePermit>()
                : nullptr;
        return producer && producer->productList.empty() &&
               (!station || station->productList.empty());
    };
    switch (task_) {
        case Task::None:
            return true;
        // A pick-up ends also when the farmer holds another kind: it could take nothing.
        case Task::TakeHay:
            return full(ProducerKind::Hay) || other(ProducerKind::Hay);
        case Task::DeliverHay:
            return carry.hayProductList.empty();
        // At a producer fed by a station, wait while the station still has items to turn.
        case Task::TakeCrates:
            return full(ProducerKind::MilkCrate) || other(ProducerKind::MilkCrate) ||
                   (arrived && empty(*target_));
        case Task::DeliverCrates:
            return carry.milkCrateList.empty();
        case Task::TakePacks:
            return full(ProducerKind::MilkPack) || other(ProducerKind::MilkPack) ||
                   (arrived && empty(*target_));
        case Task::LoadTruck:
            return carry.milkPackList.empty();
        case Task::Sweep:
            return arrived && farm_.pile->moneyList.empty();
        case Task::PayIn:
            return !area_ || area_->opened();
        case Task::Upgrade:
        case Task::Hire:
            return dialogAnswered_ ||
                   (arrivedAt_ >= 0.0 && world.time().time - arrivedAt_ > NO_DIALOG_SECONDS &&
                    !OpenDialog());
    }
    return true;
}

GameObject* FarmBot::OpenDialog() const {
    for (const Ref<OfferDialog>& dialog : farm_.dialogs)
        if (dialog && dialog->IsOpen()) return &dialog->gameObject();
    return nullptr;
}

// Presses "watch" (as often as its temper says), and "close" when it will not watch or once
// the ad it asked for has not come within its patience.
void FarmBot::AnswerDialog(World& world, GameObject& dialog) {
    const double now = world.time().time;
    if (dialogSeenAt_ < 0.0) {
        dialogSeenAt_ = now;
        willWatch_ =
            std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < temper_.watchChance;
        watchPressed_ = false;
    }
    auto button = [&dialog](const char* name) -> Button* {
        for (Transform* child : dialog.transform().children())
            if (child->gameObject().name == name) return child->gameObject().GetComponent<Button>();
        return nullptr;
    };
    if (willWatch_ && !watchPressed_) {
        if (Button* watch = button("Watch"); watch && Tap(world, watch->position))
            watchPressed_ = true;
        return;
    }
    float patience = temper_.closesDialogs ? PATIENT_SECONDS : STUBBORN_SECONDS;
    bool giveUp = willWatch_ ? now - dialogSeenAt_ > patience
                             : temper_.closesDialogs || now - dialogSeenAt_ > patience;
    if (giveUp)
        if (Button* close = button("Close")) Tap(world, close->position);
}

bool FarmBot::Pausing(World& world) {
    const double now = world.time().time;
    if (now < pauseUntil_) return true;
    float chance = temper_.pauseChance * world.time().deltaTime;
    if (chance > 0.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < chance) {
        pauseUntil_ = now + temper_.pauseSeconds;
        return true;
    }
    return false;
}

void FarmBot::PlayFarm(World& world) {
    if (GameObject* dialog = OpenDialog()) {
        if (holding_) {
            Release(world);
            return;
        }
        AnswerDialog(world, *dialog);
        dialogAnswered_ = true;
        return;
    }
    dialogSeenAt_ = -1.0;
    if (tapFrame_ == 1) {  // a tap in progress ends
        Tap(world, Input::Of(world).position());
        return;
    }
    glm::vec3 at = farm_.player->transform().position();
    // Places stand still, so a task's place is looked up once, when the task is chosen.
    bool arrived = target_ && Flat(at, targetPlace_) < ARRIVED;
    if (arrived && arrivedAt_ < 0.0) arrivedAt_ = world.time().time;
    if (task_ == Task::None || Done(world, arrived)) {
        Choose(world);
        if (target_) targetPlace_ = PlaceOf(*target_);
        arrived = target_ && Flat(at, targetPlace_) < ARRIVED;
    }
    if (!target_ || arrived || Pausing(world)) {
        Release(world);
        return;
    }
    Steer(world, at, targetPlace_);
}

void FarmBot::Steer(World& world, glm::vec3 from, glm::vec3 to) {
    Input& input = Input::Of(world);
    const Joystick& stick = *farm_.joystick;
    if (!holding_) {
        // The finger goes down on the joystick; the stick's centre is where it lands.
        holding_ = true;
        stickCentre_ = stick.position;
        input.SetPointer(true, stickCentre_);
        return;
    }
    glm::vec2 way(to.x - from.x, to.z - from.z);
    way /= glm::length(way);
    // Pushed against something: a step to the side gets round it.
    const double now = world.time().time;
    if (Flat(from, lastPosition_) > 0.05f) {
        lastPosition_ = from;
        stuckSince_ = now;
    } else if (stuckSince_ < 0.0) {
        stuckSince_ = now;
    } else if (now - stuckSince_ > 1.0) {
        sidestepUntil_ = now + 0.6;
        stuckSince_ = now;
    }
    if (now < sidestepUntil_) way = {-way.y, way.x};
    input.SetPointer(true, stickCentre_ + glm::vec2(way.x, -way.y) * stick.radius * temper_.stick);
}

void FarmBot::Release(World& world) {
    if (!holding_) return;
    holding_ = false;
    Input::Of(world).SetPointer(false, stickCentre_);
}
