/*
 * Plays the social service's start and its hide callback, both delivered through service_ rather
 * than inside the call.
 */
#include "sdk/sandbox/SandboxSocialSdk.h"

#include "sdk/SdkError.h"

namespace Sdk {

SandboxSocialSdk::SandboxSocialSdk(const SandboxConfig::Social& config, SandboxHost& host,
                                   Journal& journal)
    : config_(config), service_("social", host, journal) {}

bool SandboxSocialSdk::IsInitialized() const {
    service_.Record("IsInitialized");
    return initialized_;
}

void SandboxSocialSdk::Init(InitDelegate onInitComplete, HideDelegate onHideGame) {
    service_.Record("Init");
    if (config_.initFailure == InitFailure::Throw)
        throw SdkError("The social service could not start (sandbox setting).");
    // Kept as soon as Init is called, so SetGameShown works even before the start completes.
    onHideGame_ = std::move(onHideGame);
    service_.After(config_.initLatency, [this, onInitComplete = std::move(onInitComplete)] {
        // Set before the callback, which runs after a failed start too; the caller learns the
        // result from IsInitialized.
        initialized_ = config_.initFailure != InitFailure::Callback;
        if (onInitComplete) onInitComplete();
    });
}

void SandboxSocialSdk::ActivateApp() { service_.Record("ActivateApp"); }

void SandboxSocialSdk::SetGameShown(bool shown) {
    if (!onHideGame_) return;
    service_.After(0, [this, shown] { onHideGame_(shown); });
}

}  // namespace Sdk
