// Starts the product-analytics service: at once on Android; on the iPhone only after the
// player has answered the tracking-authorisation request, whatever the answer. Survives scene
// changes, so that an answer that comes after the loading scene still starts the service.
#pragma once

#include "engine/core/Component.h"

namespace Orvane::SDK {

class OrvaneSDKGameAnalyticsSDKInitializer : public Component {
public:
    void Awake() override;

    // May raise the service's failure (the start-up logs it).
    void Initialize();

    // The four answers to the tracking-authorisation request; each starts the service.
    void GameAnalyticsATTListenerNotDetermined();
    void GameAnalyticsATTListenerRestricted();
    void GameAnalyticsATTListenerDenied();
    void GameAnalyticsATTListenerAuthorized();

private:
    void InitializeSdk();
};

}  // namespace Orvane::SDK
