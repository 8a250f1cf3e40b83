// All the outside services of a run on this machine, made from one configuration around one
// host, journal and seeded random source. Keep it alive for as long as anything uses the
// services or the ad objects they made.
//
// Journal service names: "consent", "adMediation", "interstitial", "rewarded", "banner",
// "adQuality", "productAnalytics", "attribution", "social", "platform". Every call is journaled
// except the readiness polls the game makes each frame (IsAdReady, IsRemoteConfigsReady) and the
// platform setting (Platform); subscriptions to notifications are not calls.
#pragma once

#include "sdk/OutsideServices.h"
#include "sdk/sandbox/SandboxAdMediationSdk.h"
#include "sdk/sandbox/SandboxAdQualitySdk.h"
#include "sdk/sandbox/SandboxAttributionSdk.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxConsentSdk.h"
#include "sdk/sandbox/SandboxPlatformBridge.h"
#include "sdk/sandbox/SandboxProductAnalyticsSdk.h"
#include "sdk/sandbox/SandboxRandom.h"
#include "sdk/sandbox/SandboxSocialSdk.h"

namespace Sdk {

class SandboxServices {
public:
    SandboxServices(const SandboxConfig& config, SandboxHost& host, Journal& journal);
    SandboxServices(const SandboxServices&) = delete;
    SandboxServices& operator=(const SandboxServices&) = delete;

    // The interfaces, for the services layer.
    OutsideServices services();

    // Puts a person at the screen (null: the scripted answers again); see SandboxPerson.
    void SetPerson(SandboxPerson* person);

    SandboxConsentSdk& consent() { return consent_; }
    SandboxAdMediationSdk& adMediation() { return adMediation_; }
    SandboxAdQualitySdk& adQuality() { return adQuality_; }
    SandboxProductAnalyticsSdk& productAnalytics() { return productAnalytics_; }
    SandboxAttributionSdk& attribution() { return attribution_; }
    SandboxSocialSdk& social() { return social_; }
    SandboxPlatformBridge& platform() { return platform_; }

private:
    SandboxRandom random_;
    SandboxConsentSdk consent_;
    SandboxAdMediationSdk adMediation_;
    SandboxAdQualitySdk adQuality_;
    SandboxProductAnalyticsSdk productAnalytics_;
    SandboxAttributionSdk attribution_;
    SandboxSocialSdk social_;
    SandboxPlatformBridge platform_;
};

}  // namespace Sdk
