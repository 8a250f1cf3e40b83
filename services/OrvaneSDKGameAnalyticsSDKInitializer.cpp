/*
 * Brings up the product-analytics service along one of two paths that both end in InitializeSdk.
 * Off the iPhone, Initialize goes there directly. On the iPhone it only hands an AnswerListener to
 * the service and returns; the listener later passes the player's answer to the matching
 * GameAnalyticsATTListener method, which logs it and starts the service. The four answers differ
 * in their log line alone.
 */
#include "services/OrvaneSDKGameAnalyticsSDKInitializer.h"

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/OutsideServicesSystem.h"

namespace Orvane::SDK {
namespace {

// Hands the answer to the initialiser, if it still lives.
class AnswerListener final : public Sdk::TrackingAuthorizationListener {
public:
    explicit AnswerListener(OrvaneSDKGameAnalyticsSDKInitializer& initializer)
        : initializer_(initializer) {}

    void OnNotDetermined() override {
        if (auto* i = initializer_.get()) i->GameAnalyticsATTListenerNotDetermined();
    }
    void OnRestricted() override {
        if (auto* i = initializer_.get()) i->GameAnalyticsATTListenerRestricted();
    }
    void OnDenied() override {
        if (auto* i = initializer_.get()) i->GameAnalyticsATTListenerDenied();
    }
    void OnAuthorized() override {
        if (auto* i = initializer_.get()) i->GameAnalyticsATTListenerAuthorized();
    }

private:
    // The answer can come long after the request, so this is a Ref and not a plain pointer: once
    // the component is gone, get() yields null and the answer is dropped.
    Ref<OrvaneSDKGameAnalyticsSDKInitializer> initializer_;
};

}  // namespace

void OrvaneSDKGameAnalyticsSDKInitializer::Awake() { world().DontDestroyOnLoad(gameObject()); }

void OrvaneSDKGameAnalyticsSDKInitializer::Initialize() {
    const Sdk::OutsideServices& services = OutsideServicesSystem::Of(world()).services();
    if (services.platform->Platform() == Sdk::RuntimePlatform::IPhone) {
        Log::Info("ORVANESDK GameAnalyticsSDKInitializer RequestTrackingAuthorization");
        services.productAnalytics->RequestTrackingAuthorization(
            std::make_shared<AnswerListener>(*this));
        // The start is left to the answer from here on; falling through would start the service
        // before the player has chosen.
        return;
    }
    Log::Info("ORVANESDK GameAnalyticsSDKInitializer Initialize");
    InitializeSdk();
}

void OrvaneSDKGameAnalyticsSDKInitializer::GameAnalyticsATTListenerNotDetermined() {
    Log::Info("ORVANESDK GameAnalyticsATTListenerNotDetermined");
    InitializeSdk();
}

void OrvaneSDKGameAnalyticsSDKInitializer::GameAnalyticsATTListenerRestricted() {
    Log::Info("ORVANESDK GameAnalyticsATTListenerRestricted");
    InitializeSdk();
}

void OrvaneSDKGameAnalyticsSDKInitializer::GameAnalyticsATTListenerDenied() {
    Log::Info("ORVANESDK GameAnalyticsATTListenerDenied");
    InitializeSdk();
}

void OrvaneSDKGameAnalyticsSDKInitializer::GameAnalyticsATTListenerAuthorized() {
    Log::Info("ORVANESDK GameAnalyticsATTListenerAuthorized");
    InitializeSdk();
}

void OrvaneSDKGameAnalyticsSDKInitializer::InitializeSdk() {
    OutsideServicesSystem::Of(world()).services().productAnalytics->Initialize();
}

}  // namespace Orvane::SDK
