// A player made of code, for the headless runner and the scenario tests. It looks at the
// screen as a person would (where the farmer and the stations stand, how many items lie where)
// and plays through the pointer alone: it taps a character button, then steers the farmer
// with the joystick round the chain: fill the stack with hay, feed the milk-crate station,
// take the crates to the milk-pack station, load the packs onto the truck, sweep the money
// pile, and round again.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

class World;
class GameObject;
class Joystick;
class MoneyModelManager;
class PlayerCarry;
class ProduceObject;
class ProducePermit;
class TransportationManager;

class FarmBot {
public:
    // What the bot is doing.
    enum class Task {
        None,
        TakeHay,
        DeliverHay,
        TakeCrates,
        DeliverCrates,
        TakePacks,
        LoadTruck,
        Sweep
    };

    // The character button it taps, counted from the left.
    explicit FarmBot(int character = 0) : character_(character) {}

    // Looks at the screen and sets the pointer for the coming frame; call before every frame.
    void Act(World& world);
    Task task() const { return task_; }

private:
    // What the bot sees of the farm; looked up again when the scene changes.
    struct View {
        Ref<GameObject> player;
        Ref<PlayerCarry> carry;
        Ref<Joystick> joystick;
        Ref<ProduceObject> hay, crates, packs;
        Ref<ProducePermit> crateStation, packStation;
        Ref<TransportationManager> truck;
        Ref<MoneyModelManager> pile;
        bool Complete() const;
    };

    void ChooseCharacter(World& world);
    void PlayFarm(World& world);
    bool Look(World& world);
    Task Choose() const;
    bool Done(bool arrived) const;
    GameObject& Place(Task task) const;
    void Steer(World& world, glm::vec3 from, glm::vec3 to);
    void Release(World& world);

    int character_;
    View view_;
    Task task_ = Task::None;
    bool holding_ = false;  // a finger is on the joystick
    glm::vec2 stickCentre_{0.0f};
    int tapFrame_ = 0;  // 1 once a button has been pressed down
};
