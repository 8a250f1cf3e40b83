// The connectivity guard: it owns the no-connection panel and a check of the device's network
// reachability. Its switch is off, so it keeps the panel hidden, at start and in every frame;
// a check while offline shows the panel only until the next frame and starts a grace period
// that has no effect. Survives scene changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Orvane::SDK {

class OrvaneSDKInternetChecker : public Component {
public:
    // Scene-set.
    Ref<GameObject> uiPanel;
    float checkInterval = 60.0f;
    bool useGracePeriod = true;
    float gracePeriod = 10.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void CheckInternetConnection();

    bool isGracePeriod() const { return isGracePeriod_; }
    double gracePeriodEndTime() const { return gracePeriodEndTime_; }
    // Game time of the next check; with the switch off nothing reads or moves it.
    float nextCheckTime() const { return nextCheckTime_; }

    // Closes the app as the platform does: the running activity ends and its task leaves the
    // recent-apps list. Nothing calls it while the switch is off. A bridge failure is one
    // error line.
    void CloseApp();

private:
    bool IsInternetCheckerEnabled() const { return false; }
    void ShowPanel(bool shown);

    float nextCheckTime_ = 0.0f;
    bool isGracePeriod_ = false;
    double gracePeriodEndTime_ = 0.0;
};

}  // namespace Orvane::SDK
