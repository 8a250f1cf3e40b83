/*
 * Turns the platform's reachability into a visible or hidden panel, and can end the running
 * activity through the platform bridge. Showing and hiding both go through ShowPanel, which does
 * nothing when no panel is set, so a missing panel costs one error line in Awake and no more.
 */
#include "services/OrvaneSDKInternetChecker.h"

#include <exception>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/OutsideServicesSystem.h"

namespace Orvane::SDK {

void OrvaneSDKInternetChecker::Awake() {
    world().DontDestroyOnLoad(gameObject());
    if (!uiPanel)
        Log::Error("OrvaneSDKInternetChecker on '{}': uiPanel is not set", gameObject().name);
}

void OrvaneSDKInternetChecker::Start() { ShowPanel(false); }

void OrvaneSDKInternetChecker::Update() {
    if (!IsInternetCheckerEnabled()) ShowPanel(false);
}

void OrvaneSDKInternetChecker::CheckInternetConnection() {
    const bool offline =
        OutsideServicesSystem::Of(world()).services().platform->InternetReachability() ==
        Sdk::NetworkReachability::NotReachable;
    ShowPanel(offline);
    isGracePeriod_ = offline;
    // Counted in game time from this check: with gracePeriod at 10, a check at 95 seconds gives
    // 105. A later check that finds a connection clears the flag but leaves this value as it was.
    if (offline) gracePeriodEndTime_ = world().time().time + gracePeriod;
}

void OrvaneSDKInternetChecker::CloseApp() {
    try {
        Sdk::BridgeObjectPtr playerActivity =
            OutsideServicesSystem::Of(world()).services().platform->FindClass(
                Sdk::PlatformBridge::PLAYER_ACTIVITY_CLASS);
        playerActivity->Get<Sdk::BridgeObjectPtr>("currentActivity")
            ->Call<void>("finishAndRemoveTask");
    } catch (const std::exception& failure) {
        Log::Error("ORVANESDK The app could not be closed: {}", failure.what());
    }
}

void OrvaneSDKInternetChecker::ShowPanel(bool shown) {
    if (GameObject* panel = uiPanel.get()) panel->SetActive(shown);
}

}  // namespace Orvane::SDK
