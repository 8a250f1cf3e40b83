#include "sdk/sandbox/FullscreenAdCycle.h"

namespace Sdk {
namespace {

constexpr const char* DEFAULT_PLACEMENT = "Default";

}  // namespace

FullscreenAdCycle::FullscreenAdCycle(SandboxAdMediationSdk& mediation, const std::string& format,
                                     const std::string& adUnitId,
                                     const SandboxConfig::AdFormat& config, FullscreenAd& ad,
                                     Signal<const AdInfo&, const Reward&>* rewarded)
    : mediation_(mediation),
      config_(config),
      ad_(ad),
      rewarded_(rewarded),
      service_(format, mediation.host(), mediation.journal(), mediation.service()),
      info_{adUnitId, format, mediation.config().adNetwork, config.revenuePerImpression} {}

void FullscreenAdCycle::Load() {
    service_.Record("LoadAd");
    // One ad at a time: a load while one is loading, ready or open changes nothing.
    if (state_ != State::Empty) return;
    state_ = State::Loading;
    service_.After(config_.loadLatency, [this] { FinishLoad(); });
}

void FullscreenAdCycle::FinishLoad() {
    if (const std::optional<AdError> error = mediation_.DrawLoadOutcome(config_)) {
        state_ = State::Empty;
        ad_.OnAdLoadFailed.Raise(*error);
        return;
    }
    state_ = State::Ready;
    ad_.OnAdLoaded.Raise(info_);
}

void FullscreenAdCycle::Show(const std::optional<std::string>& placementName) {
    nlohmann::ordered_json placement = nullptr;
    if (placementName) placement = *placementName;
    service_.Record("ShowAd", placement);
    if (state_ != State::Ready) {
        service_.After(0, [this] {
            ad_.OnAdDisplayFailed.Raise(
                {SandboxAdMediationSdk::ERROR_NOT_READY, "No ad is ready to show."}, info_);
        });
        return;
    }
    state_ = State::Showing;
    if (mediation_.random().Chance(config_.showFailureRate)) {
        // Like a real network's ad, a failed show uses the ad up: it must be loaded again.
        service_.After(0, [this] {
            state_ = State::Empty;
            ad_.OnAdDisplayFailed.Raise(
                {SandboxAdMediationSdk::ERROR_SHOW_FAILED, "The ad could not be shown."}, info_);
        });
        return;
    }
    Open(placementName.value_or(DEFAULT_PLACEMENT));
}

void FullscreenAdCycle::Open(const std::string& placement) {
    // Each notification is posted on its own, so a handler that drops the ad object stops the
    // rest; same-time posts keep their order.
    const bool clicked = mediation_.random().Chance(config_.clickRate);
    service_.After(0, [this] { ad_.OnAdDisplayed.Raise(info_); });
    service_.After(0, [this, placement] {
        mediation_.OnImpressionDataReady.Raise(
            {info_.adUnitId, info_.adFormat, info_.adNetwork, placement, info_.revenue});
    });
    if (clicked) service_.After(config_.openDuration / 2, [this] { ad_.OnAdClicked.Raise(info_); });
    const bool rewards = rewarded_ && config_.grantsReward;
    if (rewards && config_.rewardBeforeClose) PostReward(info_);
    service_.After(config_.openDuration, [this] {
        state_ = State::Empty;
        ad_.OnAdClosed.Raise(info_);
    });
    if (rewards && !config_.rewardBeforeClose) PostReward(info_);
}

void FullscreenAdCycle::PostReward(const AdInfo& info) {
    service_.After(config_.openDuration, [this, info] {
        rewarded_->Raise(info, Reward{"reward", 1});
    });
}

}  // namespace Sdk
