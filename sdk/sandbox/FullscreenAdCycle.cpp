#include "sdk/sandbox/FullscreenAdCycle.h"

namespace Sdk {
namespace {

constexpr const char* DEFAULT_PLACEMENT = "Default";
// The host's clock moves in frames: a close in the frame the countdown ends counts as watched.
constexpr double WATCH_SLACK = 1e-6;

}  // namespace

FullscreenAdCycle::FullscreenAdCycle(SandboxAdMediationSdk& mediation, const std::string& format,
                                     const std::string& adUnitId,
                                     const SandboxConfig::AdFormat& config, FullscreenAd& ad,
                                     Event<const AdInfo&, const Reward&>* rewarded)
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
        ad_.OnAdLoadFailed.Invoke(*error);
        return;
    }
    state_ = State::Ready;
    ad_.OnAdLoaded.Invoke(info_);
}

void FullscreenAdCycle::Show(const std::optional<std::string>& placementName) {
    nlohmann::ordered_json placement = nullptr;
    if (placementName) placement = *placementName;
    service_.Record("ShowAd", placement);
    if (state_ != State::Ready) {
        service_.After(0, [this] {
            ad_.OnAdDisplayFailed.Invoke(
                {SandboxAdMediationSdk::ERROR_NOT_READY, "No ad is ready to show."}, info_);
        });
        return;
    }
    state_ = State::Showing;
    if (mediation_.random().Chance(config_.showFailureRate)) {
        // A failed show keeps the ad: the game only logs the failure and loads nothing, so
        // an ad used up by it would leave that format empty for the rest of the run.
        service_.After(0, [this] {
            state_ = State::Ready;
            ad_.OnAdDisplayFailed.Invoke(
                {SandboxAdMediationSdk::ERROR_SHOW_FAILED, "The ad could not be shown."}, info_);
        });
        return;
    }
    Open(placementName.value_or(DEFAULT_PLACEMENT));
}

void FullscreenAdCycle::Open(const std::string& placement) {
    // Each notification is posted on its own, so a handler that drops the ad object stops the
    // rest; same-time posts keep their order.
    SandboxPerson* person = mediation_.person();
    const bool clicked = !person && mediation_.random().Chance(config_.clickRate);
    service_.After(0, [this] { ad_.OnAdDisplayed.Invoke(info_); });
    service_.After(0, [this, placement] {
        mediation_.OnImpressionDataReady.Invoke(
            {info_.adUnitId, info_.adFormat, info_.adNetwork, placement, info_.revenue});
    });
    const bool rewards = rewarded_ && config_.grantsReward;
    if (person) {
        // The ad stays open until the person closes it.
        openedAt_ = service_.Now();
        FullscreenAdScreen screen{info_.adFormat, info_.adNetwork, openedAt_, config_.openDuration,
                                  rewards};
        person->ShowFullscreenAd(screen, [this] { CloseByPerson(); });
        return;
    }
    if (clicked)
        service_.After(config_.openDuration / 2, [this] { ad_.OnAdClicked.Invoke(info_); });
    PostClose(config_.openDuration, rewards);
}

// A rewarded ad closed before its end grants nothing, as real rewarded ads do.
void FullscreenAdCycle::CloseByPerson() {
    const bool watched = service_.Now() - openedAt_ >= config_.openDuration - WATCH_SLACK;
    PostClose(0, rewarded_ && config_.grantsReward && watched);
}

// The reward comes before or after the close, as configured.
void FullscreenAdCycle::PostClose(double delay, bool rewards) {
    if (rewards && config_.rewardBeforeClose) PostReward(delay);
    service_.After(delay, [this] { Close(); });
    if (rewards && !config_.rewardBeforeClose) PostReward(delay);
}

void FullscreenAdCycle::Close() {
    state_ = State::Empty;
    ad_.OnAdClosed.Invoke(info_);
}

void FullscreenAdCycle::PostReward(double delay) {
    service_.After(delay, [this] { rewarded_->Invoke(info_, Reward{"reward", 1}); });
}

}  // namespace Sdk
