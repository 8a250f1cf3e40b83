/*
 * Connects two services: impressions reported by ad mediation become ad revenue records in the
 * attribution service. Initialize has to be called from outside, as Awake only keeps the object
 * alive across scenes. OnDestroy ends the subscription that Initialize made.
 */
#include "services/OrvaneSDKAdjustInitializer.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/OutsideServicesSystem.h"

using Orvane::SDK::OutsideServicesSystem;

void OrvaneSDKAdjustInitializer::Awake() { world().DontDestroyOnLoad(gameObject()); }

void OrvaneSDKAdjustInitializer::OnDestroy() {
    // The handler captures a bare this, so it must not outlive the object. The id is empty if
    // Initialize never subscribed.
    if (impressionSubscription_)
        OutsideServicesSystem::Of(world())
            .services()
            .adMediation->OnImpressionDataReady.RemoveListener(*impressionSubscription_);
}

void OrvaneSDKAdjustInitializer::Initialize() {
    if (appToken.empty()) {
        Log::Error(
            "Adjust App Token is not set. Please set the app token in the "
            "OrvaneAdjustInitializer component.");
        return;
    }
    const Sdk::OutsideServices& services = OutsideServicesSystem::Of(world()).services();
    Sdk::AttributionConfig config;
    config.appToken = appToken;
    config.environment = environment;
    config.socialAppId = facebookAppId;
    config.costDataInAttribution = true;
    // Started before subscribing, so no impression is forwarded ahead of it; if this throws,
    // nothing is subscribed.
    services.attribution->InitSdk(config);
    // Without this check a second Initialize would forward each impression twice.
    if (!impressionSubscription_)
        impressionSubscription_ = services.adMediation->OnImpressionDataReady.AddListener(
            [this](const Sdk::ImpressionData& data) { ImpressionDataReadyEvent(data); });
}

void OrvaneSDKAdjustInitializer::ImpressionDataReadyEvent(
    const Sdk::ImpressionData& impressionData) {
    if (!impressionData.revenue) return;
    Sdk::AttributionAdRevenue record;
    record.source = "ironsource_sdk";
    record.revenue = *impressionData.revenue;
    // The currency is fixed, and the amount is passed on unconverted.
    record.currency = "USD";
    record.adRevenueNetwork = impressionData.adNetwork;
    record.adRevenueUnit = impressionData.adUnit;
    record.adRevenuePlacement = impressionData.placement;
    OutsideServicesSystem::Of(world()).services().attribution->TrackAdRevenue(record);
}
