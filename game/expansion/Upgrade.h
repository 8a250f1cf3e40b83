// An upgrade station: stepping on it opens its offer dialog and freezes the player; a watched
// rewarded ad raises the station's saved level by one and applies its upgrade ("Hay": every hay
// producer makes bales 0.1 s faster; "Money": each pack pays one more). Upgrades cost no money.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/store/SavedKey.h"
#include "engine/ui/Text.h"
#include "game/expansion/UpgradeKind.h"

class Collider;
class SoundControl;

class Upgrade : public Component {
public:
    std::string upgradeObjects;  // the name of the station's kind (UpgradeKind)
    Ref<Text> levelText;         // "Level " and the station's level
    Ref<Text> nextText;          // what the next level gives; says when it gives nothing more
    Prefab confettiFX;           // spawned at an upgrade
    Ref<SoundControl> sound;
    Ref<GameObject> window;  // the offer dialog
    Ref<GameObject> player;  // frozen while the dialog is open

    // The dialog's buttons: true asks for the rewarded ad, false closes the dialog.
    void PlayerAction(bool _status);
    // The ad's reward: the level and the upgrade.
    void AfterAd();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    // The saved level's key for this kind, or empty for any other kind.
    SavedKey<int> LevelKey() const;
    // Once every hay producer is as fast as upgrades make it, the pad says so.
    void ShowWhatNextGives();

    bool isIn = false;  // the dialog was opened during the player's current stay
};
