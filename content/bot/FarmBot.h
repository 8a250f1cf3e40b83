// A player made of code, for the headless runner, the simulator and the scenario tests. It
// looks at the screen as a person would (where the farmer and the stations stand, how many
// items lie where, the prices on the signs, the wallet, the dialogs and the hiring post's
// badge) and plays through the pointer alone: it taps a character button, then steers the
// farmer with the joystick round whatever production is open, pays into areas once the wallet
// holds more than their price, answers the upgrade and hiring dialogs, and sweeps the money.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>
#include <vector>

#include "content/farm/BuiltFarm.h"
#include "engine/core/Ref.h"

class FarmHandle;
class GameObject;
class PayInArea;
class World;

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
        Sweep,
        PayIn,
        Upgrade,
        Hire
    };

    // How this bot plays, as people differ: the simulator gives each install its own.
    struct Temper {
        float stick = 1.0f;         // how far it pushes the joystick, 0 to 1
        float pauseChance = 0.0f;   // chance per game second of standing still a while
        float pauseSeconds = 3.0f;  // how long such a pause lasts
        float watchChance = 1.0f;   // chance of pressing "watch" when a dialog offers an ad
        bool closesDialogs = true;  // presses "close" soon on a dialog whose ad does not come
        unsigned seed = 1;          // its own random source
    };

    // The character button it taps, counted from the left.
    explicit FarmBot(int character = 0) : FarmBot(character, Temper{}) {}
    FarmBot(int character, const Temper& temper);

    // Looks at the screen and sets the pointer for the coming frame; call before every frame.
    void Act(World& world);
    Task task() const { return task_; }

    // Seconds between two visits to the upgrade stations.
    static constexpr float UPGRADE_EVERY = 150.0f;
    // Seconds before it walks to the hiring post again after a visit.
    static constexpr float HIRE_AGAIN = 60.0f;

private:
    void ChooseCharacter(World& world);
    void PlayFarm(World& world);
    // Finds the farm scene's handle once per farm, after lifting a finger left on the farm that
    // went; false while no complete farm is there.
    bool Look(World& world);
    bool Complete() const;
    void Choose(World& world);
    bool ChooseDelivery(World& world);
    bool ChooseSpending(World& world);
    void ChooseProduction();
    bool Done(World& world, bool arrived) const;
    glm::vec3 PlaceOf(const GameObject& object) const;
    // The open dialog on screen, if any.
    GameObject* OpenDialog() const;
    void AnswerDialog(World& world, GameObject& dialog);
    bool Tap(World& world, glm::vec2 point);
    bool Reachable(glm::vec3 from, glm::vec3 to) const;
    void Steer(World& world, glm::vec3 from, glm::vec3 to);
    void Release(World& world);
    bool Pausing(World& world);

    int character_;
    Temper temper_;
    std::mt19937 random_;
    Ref<FarmHandle> handle_;  // the farm scene it plays; absent once that scene goes
    BuiltFarm farm_;          // what that farm's builders made
    Task task_ = Task::None;
    Ref<GameObject> target_;       // where the task is done
    glm::vec3 targetPlace_{0.0f};  // the spot of it the farmer walks to
    Ref<PayInArea> area_;          // the area being paid for
    bool holding_ = false;         // a finger is on the joystick
    glm::vec2 stickCentre_{0.0f};
    int tapFrame_ = 0;  // 1 once a button has been pressed down
    double nextUpgrade_ = UPGRADE_EVERY;
    int upgradeTurn_ = 0;
    double nextHire_ = 0.0;
    double arrivedAt_ = -1.0;     // game time the bot reached the task's place
    double dialogSeenAt_ = -1.0;  // game time the open dialog first showed
    bool willWatch_ = true;
    bool watchPressed_ = false;
    bool dialogAnswered_ = false;
    double pauseUntil_ = 0.0;
    glm::vec3 lastPosition_{0.0f};
    double stuckSince_ = -1.0;
    double sidestepUntil_ = 0.0;
};
