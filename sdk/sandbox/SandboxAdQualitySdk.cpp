/*
 * Answers an ad-quality start through the caller's callback, after a latency and with an outcome
 * chosen at the time of the call. A start that will succeed sets started_ at once, and a later
 * call with a callback is then told that the service is already started.
 */
#include "sdk/sandbox/SandboxAdQualitySdk.h"

#include "sdk/SdkError.h"

namespace Sdk {

SandboxAdQualitySdk::SandboxAdQualitySdk(const SandboxConfig::AdQuality& config, SandboxHost& host,
                                         Journal& journal)
    : config_(config), service_("adQuality", host, journal) {}

void SandboxAdQualitySdk::Initialize(const std::string& appKey, const AdQualityConfig& config) {
    service_.Record("Initialize", appKey, config.userId);
    if (config_.initFailure == InitFailure::Throw)
        throw SdkError("The ad-quality service could not start (sandbox setting).");
    std::shared_ptr<AdQualityInitCallback> callback = config.initCallback;
    if (!callback) return;
    // Checked first, so a repeated start gets AlreadyInitialized even with an empty key.
    if (started_) {
        service_.After(0, [callback] {
            callback->OnInitFailed(AdQualityInitError::AlreadyInitialized,
                                   "The ad-quality service is already started.");
        });
    } else if (appKey.empty()) {
        service_.After(config_.initLatency, [callback] {
            callback->OnInitFailed(AdQualityInitError::InvalidAppKey, "The app key is empty.");
        });
    } else if (config_.initFailure == InitFailure::Callback) {
        service_.After(config_.initLatency, [callback] {
            callback->OnInitFailed(AdQualityInitError::InternalError,
                                   "The ad-quality start failed (sandbox setting).");
        });
    } else {
        // Set now rather than when the answer arrives, so a second call during the latency is also
        // refused. The failing branches leave it false, which lets the caller try again.
        started_ = true;
        service_.After(config_.initLatency, [callback] { callback->OnInitSuccess(); });
    }
}

}  // namespace Sdk
