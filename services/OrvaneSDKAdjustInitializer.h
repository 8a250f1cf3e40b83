// Starts the attribution service with the app's token and environment, and forwards the ad
// revenue of every impression the ad-mediation service reports to it. Survives scene changes,
// so the forwarding lasts the whole run.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ImpressionData.h"

class OrvaneSDKAdjustInitializer : public Component {
public:
    // Scene-set, from the services' settings.
    std::string appToken;
    std::string facebookAppId;
    Sdk::AttributionEnvironment environment = Sdk::AttributionEnvironment::Sandbox;

    void Awake() override;
    void OnDestroy() override;

    // Without an app token the service is not started (an error line). May raise its failure.
    void Initialize();
    // Impressions without a revenue amount are not forwarded.
    void ImpressionDataReadyEvent(const Sdk::ImpressionData& impressionData);

private:
    std::optional<ListenerId> impressionSubscription_;
};
