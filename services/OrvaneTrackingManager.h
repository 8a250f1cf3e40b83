// The services' start-up: it waits for the consent outcome, then starts the product-analytics
// service, logs the advertising id (with consent), and starts the ad-mediation service through
// the ad manager, the social and the attribution service, in that order, each step guarded;
// then it raises OnFinished once. When the completion fails (a listener of OnFinished) the
// steps are tried again after 2, 4, 8, ... seconds of game time, at most ten times.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "services/OrvaneIosPrivacyManager.h"
#include "services/OrvaneSDKAdjustInitializer.h"
#include "services/OrvaneSDKFacebookSDKInitializer.h"
#include "services/OrvaneSDKGameAnalyticsSDKInitializer.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "services/OrvaneUmpPrivacyManager.h"

namespace Orvane::SDK {

class OrvaneTrackingManager : public Component {
public:
    static constexpr int maxRetries = 10;

    // Scene-set. An absent initialiser counts as a step done; an absent ad manager is searched
    // for in the scene.
    Ref<OrvaneIosPrivacyManager> iosPrivacyManager;
    Ref<OrvaneUmpPrivacyManager> umpPrivacyManager;
    Event<> OnFinished;
    Ref<OrvaneSDKFacebookSDKInitializer> facebookSDKInitializer;
    Ref<OrvaneSDKGameAnalyticsSDKInitializer> gameAnalyticsSDKInitializer;
    Ref<OrvaneSDKIronSourceManager> ironSourceManager;
    Ref<OrvaneSDKAdjustInitializer> adjustInitializer;

    void Start() override;
    void OnDestroy() override;

    // The consent outcome: records it and starts the tracking.
    void HandleUserInteractedWithPrivacy(bool privacyAccepted);

    bool isInitialized() const { return isInitialized_; }
    int retryCount() const { return retryCount_; }

private:
    void InitializeTracking();
    void InitializeGameAnalytics();
    void InitializeTrackingSDKs();
    bool InitializeIronSource();
    bool InitializeFacebookSDK();
    bool InitializeAdjust();
    bool CheckAndInitializeSDKs();
    void OnInitialized();
    void RetryInitialization();
    Routine RetrySequence();

    void LogInfo(const std::string& message, bool verbose = true) const;
    void LogWarning(const std::string& message) const;
    void LogError(const std::string& message) const;

    bool isInitialized_ = false;
    int retryCount_ = 0;
    bool isPrivacyAccepted_ = false;
    bool ironSourceInitialized_ = false;
    bool facebookInitialized_ = false;
    bool adjustInitialized_ = false;
    std::optional<ListenerId> consentListener_;
};

}  // namespace Orvane::SDK
