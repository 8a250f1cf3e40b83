// The hiring post: workers are hired one at a time, in a fixed order, each for a watched
// rewarded ad and only once exactly three given pay-in areas are open. A hired worker is a
// scene object that was there from the start, switched off, and is switched on with its route
// at the hire and at every later start; it then carries by itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

class Collider;
class ContactedToOpen;
class SoundControl;

// One hireable worker: the figure and its route, both switched off until the hire.
struct WorkerStup {
    Ref<GameObject> worker;
    Ref<GameObject> path;
};

// The condition for one hire: the pay-in areas that must be open (three of them).
struct Setups {
    std::vector<Ref<ContactedToOpen>> contactedScripts;
};

class WorkersManager : public Component {
public:
    static constexpr const char* ALL_HIRED = "All positions\nare filled";
    static constexpr const char* NOT_NEEDED = "No employee\nneeded";

    std::vector<WorkerStup> workers;  // in hiring order
    std::vector<Setups> _setups;      // entry k: the condition for hiring worker k
    Ref<Text> infoText;               // the status line
    Ref<GameObject> adIcon;           // the rewarded-ad badge, shown while a hire is possible
    Prefab confettiFX;                // spawned at a hire
    Ref<SoundControl> sound;
    Ref<GameObject> window;  // the hire dialog
    Ref<GameObject> player;  // frozen while the dialog is open

    // An area opened: the post re-checks its condition 0.5 s later.
    void CallControlAfterTime();
    // Sets the status: all hired, ready or waiting.
    void ControlWorker();
    // Opens the hire dialog when the next worker's condition holds.
    void BuyWorker();
    // The dialog's buttons: true asks for the rewarded ad, false closes the dialog.
    void PlayerAction(bool _status);
    // The ad's reward: the next worker is hired.
    void AfterAd();

    bool canHire() const { return isCan; }
    // The hires made at this post since it was built; the store keeps the count of every run.
    int hiresHere() const { return hiresHere_; }

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void OpenWorker();
    Routine ControlAfteTime();
    int Hired() const;
    // How many areas of the condition for the next hire are open.
    int OpenedAreas(int hire) const;
    void ShowStatus(const char* text, bool badge, bool can);

    bool isCan = false;
    bool isIn = false;
    int hiresHere_ = 0;
};
