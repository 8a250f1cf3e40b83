/*
 * Plays the analytics service from its configuration: calls are journaled first, and anything the
 * real service would report later is posted through service_. Initialize starts the wait for the
 * remote configurations, and until that wait ends GetRemoteConfigsValueAsString finds nothing. The
 * tracking request runs on its own delay and does not depend on Initialize.
 */
#include "sdk/sandbox/SandboxProductAnalyticsSdk.h"

#include "sdk/SdkError.h"

namespace Sdk {

SandboxProductAnalyticsSdk::SandboxProductAnalyticsSdk(
    const SandboxConfig::ProductAnalytics& config, SandboxHost& host, Journal& journal)
    : config_(config), service_("productAnalytics", host, journal) {}

void SandboxProductAnalyticsSdk::Initialize() {
    service_.Record("Initialize");
    // A configured throw comes before initialized_ is set, so each further attempt throws as well.
    if (config_.initFailure == InitFailure::Throw)
        throw SdkError("The product-analytics service could not start (sandbox setting).");
    // A repeated start is journaled but posts no second update notification.
    if (initialized_) return;
    initialized_ = true;
    service_.After(config_.remoteConfigsReadyAfter, [this] {
        // Set before the event is raised, so a handler can read the values at once.
        remoteConfigsReady_ = true;
        OnRemoteConfigsUpdated.Invoke();
    });
}

void SandboxProductAnalyticsSdk::RequestTrackingAuthorization(
    std::shared_ptr<TrackingAuthorizationListener> listener) {
    service_.Record("RequestTrackingAuthorization");
    if (!listener) return;
    // The answer is copied and the listener shared into the posted call, which keeps the listener
    // alive until the answer falls due even if the caller lets go of it.
    service_.After(config_.trackingAnswerLatency, [answer = config_.trackingAnswer, listener] {
        switch (answer) {
            case TrackingAnswer::NotDetermined:
                listener->OnNotDetermined();
                break;
            case TrackingAnswer::Restricted:
                listener->OnRestricted();
                break;
            case TrackingAnswer::Denied:
                listener->OnDenied();
                break;
            case TrackingAnswer::Authorized:
                listener->OnAuthorized();
                break;
        }
    });
}

void SandboxProductAnalyticsSdk::AddProgressionEvent(ProgressionStatus status,
                                                     const std::string& progression01) {
    service_.Record("AddProgressionEvent", Name(status), progression01);
}

void SandboxProductAnalyticsSdk::AddProgressionEvent(ProgressionStatus status,
                                                     const std::string& progression01,
                                                     const std::string& progression02,
                                                     const std::string& progression03) {
    service_.Record("AddProgressionEvent", Name(status), progression01, progression02,
                    progression03);
}

void SandboxProductAnalyticsSdk::AddAdEvent(AdAction action, AdType type,
                                            const std::string& adSdkName,
                                            const std::string& adPlacement, std::int64_t duration) {
    service_.Record("AddAdEvent", Name(action), Name(type), adSdkName, adPlacement, duration);
}

std::optional<std::string> SandboxProductAnalyticsSdk::GetRemoteConfigsValueAsString(
    const std::string& key) {
    service_.Record("GetRemoteConfigsValueAsString", key);
    // A configured key reads as absent until the configurations are ready, just like an unknown
    // key afterwards; IsRemoteConfigsReady tells the two cases apart.
    if (!remoteConfigsReady_) return std::nullopt;
    const auto found = config_.remoteConfigs.find(key);
    if (found == config_.remoteConfigs.end()) return std::nullopt;
    return found->second;
}

}  // namespace Sdk
