/*
 * Plays the ad-mediation service from configuration: calls go to the journal through service_, and
 * the start reports its result through OnInitSuccess or OnInitFailed after a latency. Init must
 * have succeeded before a load can find an ad, because DrawLoadOutcome looks at started_ first.
 * The Create methods hand this object to the ads they make, which can reach the shared
 * configuration, random source and host through it.
 */
#include "sdk/sandbox/SandboxAdMediationSdk.h"

#include "sdk/SdkError.h"
#include "sdk/sandbox/internal/SandboxBannerAd.h"
#include "sdk/sandbox/internal/SandboxInterstitialAd.h"
#include "sdk/sandbox/internal/SandboxRewardedAd.h"

namespace Sdk {

SandboxAdMediationSdk::SandboxAdMediationSdk(const SandboxConfig::AdMediation& config,
                                             SandboxRandom& random, SandboxHost& host,
                                             Journal& journal)
    : config_(config),
      random_(random),
      host_(host),
      journal_(journal),
      service_("adMediation", host, journal) {}

void SandboxAdMediationSdk::SetTrackNetworkState(bool enabled) {
    service_.Record("SetTrackNetworkState", enabled);
}

void SandboxAdMediationSdk::SetMetaData(const std::string& key, const std::string& value) {
    service_.Record("SetMetaData", key, value);
}

void SandboxAdMediationSdk::SetConsent(bool consent) { service_.Record("SetConsent", consent); }

void SandboxAdMediationSdk::SetApplicationPaused(bool paused) {
    service_.Record("SetApplicationPaused", paused);
}

void SandboxAdMediationSdk::Init(const std::string& appKey, const std::string& userId) {
    service_.Record("Init", appKey, userId);
    // Thrown before initRequested_ is set, so a later Init is not ignored but throws again; the
    // attempt is already in the journal.
    if (config_.initFailure == InitFailure::Throw)
        throw SdkError("The ad-mediation service could not start (sandbox setting).");
    // Like the phone service, a second start while the first runs or after it is ignored.
    if (initRequested_) return;
    initRequested_ = true;
    std::optional<AdError> error;
    // An empty key wins over the configured failure: with both, the code is 1011, not 1010.
    if (appKey.empty())
        error = AdError{ERROR_INVALID_APP_KEY, "The app key is empty."};
    else if (config_.initFailure == InitFailure::Callback)
        error = AdError{ERROR_INIT_FAILED, "The ad-mediation start failed (sandbox setting)."};
    service_.After(config_.initLatency, [this, error] {
        if (error) {
            // Cleared before the handlers run, so a handler may call Init again at once.
            initRequested_ = false;
            OnInitFailed.Invoke(*error);
            return;
        }
        // Set before the handlers run, so a load drawn from one of them passes the started_ check.
        started_ = true;
        OnInitSuccess.Invoke();
    });
}

std::unique_ptr<InterstitialAd> SandboxAdMediationSdk::CreateInterstitialAd(
    const std::string& adUnitId) {
    service_.Record("CreateInterstitialAd", adUnitId);
    return std::make_unique<SandboxInterstitialAd>(*this, adUnitId);
}

std::unique_ptr<RewardedAd> SandboxAdMediationSdk::CreateRewardedAd(const std::string& adUnitId) {
    service_.Record("CreateRewardedAd", adUnitId);
    return std::make_unique<SandboxRewardedAd>(*this, adUnitId);
}

std::unique_ptr<BannerAd> SandboxAdMediationSdk::CreateBannerAd(const std::string& adUnitId,
                                                                const BannerOptions& options) {
    nlohmann::ordered_json size = {{"width", options.size.width},
                                   {"height", options.size.height},
                                   {"standard", options.size.standard}};
    // Stays JSON null without a placement name, so the later journal arguments keep their
    // positions.
    nlohmann::ordered_json placement = nullptr;
    if (options.placementName) placement = *options.placementName;
    service_.Record("CreateBannerAd", adUnitId, size, Name(options.position), placement,
                    options.displayOnLoad, options.respectSafeArea);
    return std::make_unique<SandboxBannerAd>(*this, adUnitId, options);
}

// The fill rate applies only to loads that did not fail: with loadFailureRate 0.2 and fillRate
// 0.5, 20% fail, 40% get no fill and 40% find an ad. The order of the draws is part of what a seed
// reproduces.
std::optional<AdError> SandboxAdMediationSdk::DrawLoadOutcome(
    const SandboxConfig::AdFormat& format) {
    if (!started_) return AdError{ERROR_NOT_STARTED, "The ad-mediation service is not started."};
    if (random_.Chance(format.loadFailureRate))
        return AdError{ERROR_LOAD_FAILED, "The ad request failed (sandbox network error)."};
    if (!random_.Chance(format.fillRate)) return AdError{ERROR_NO_FILL, "No fill."};
    return std::nullopt;
}

}  // namespace Sdk
