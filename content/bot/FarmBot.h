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

    // How this bot plays, as people differ: the simulator gives each install its own.
    struct Temper {
        float stick = 1.0f;         // how far it pushes the joystick, 0 to 1
        float pauseChance = 0.0f;   // chance per game second of standing still a while
        float pauseSeconds = 3.0f;  // how long such a pause lasts
        float watchChance = 1.0f;   // chance of pressing "watch" when a dialog offers an ad
        bool closesDialogs = true;  // presses "close" on a dialog it does not watch
        unsigned seed = 1;          // its own random source
    };

    // The character button it taps, counted from the left.
    explicit FarmBot(int character = 0) : character_(character) {}
    FarmBot(int character, const Temper& temper) : character_(character), temper_(temper) {}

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
    Temper temper_;
    View view_;
    Task task_ = Task::None;
    bool holding_ = false;  // a finger is on the joystick
    glm::vec2 stickCentre_{0.0f};
    int tapFrame_ = 0;  // 1 once a button has been pressed down
};
