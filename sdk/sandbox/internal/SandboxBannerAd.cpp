/*
 * Runs a banner from load to display. LoadAd posts FinishLoad, which draws the outcome; Display
 * then follows once the banner is both loaded and visible, whichever comes last.
 */
#include "sdk/sandbox/internal/SandboxBannerAd.h"

namespace Sdk {
namespace {

constexpr double CLICK_DELAY = 0.5;  // seconds after the display

}  // namespace

// config_ must stay declared before info_, which reads its revenue. Passing the mediation's
// service as owner drops pending notifications when the mediation goes.
SandboxBannerAd::SandboxBannerAd(SandboxAdMediationSdk& mediation, const std::string& adUnitId,
                                 const BannerOptions& options)
    : mediation_(mediation),
      config_(mediation.config().banner),
      service_("banner", mediation.host(), mediation.journal(), mediation.service()),
      info_{adUnitId, "banner", mediation.config().adNetwork, config_.revenuePerImpression},
      placement_(options.placementName.value_or("Default")),
      size_(options.size),
      visible_(options.displayOnLoad) {}

void SandboxBannerAd::LoadAd() {
    service_.Record("LoadAd");
    if (loading_) return;
    loading_ = true;
    service_.After(config_.loadLatency, [this] { FinishLoad(); });
}

void SandboxBannerAd::FinishLoad() {
    // Cleared before the events, so a failure handler can call LoadAd again at once.
    loading_ = false;
    if (const std::optional<AdError> error = mediation_.DrawLoadOutcome(config_)) {
        OnAdLoadFailed.Invoke(*error);
        return;
    }
    loaded_ = true;
    OnAdLoaded.Invoke(info_);
    if (visible_) Display();
}

void SandboxBannerAd::ShowAd() {
    service_.Record("ShowAd");
    if (visible_) return;
    visible_ = true;
    // With nothing loaded yet only the wish is kept, and FinishLoad displays the banner later.
    if (loaded_) Display();
}

void SandboxBannerAd::HideAd() {
    service_.Record("HideAd");
    visible_ = false;
    if (SandboxPerson* person = mediation_.person()) person->ShowBanner(false, size_);
}

void SandboxBannerAd::Display() {
    if (mediation_.random().Chance(config_.showFailureRate)) {
        service_.After(0, [this] {
            OnAdDisplayFailed.Invoke(
                {SandboxAdMediationSdk::ERROR_SHOW_FAILED, "The banner could not be shown."},
                info_);
        });
        return;
    }
    SandboxPerson* person = mediation_.person();
    // With a person present the click is not drawn at all. A successful display therefore takes
    // two random numbers without a person and one with, which shifts the draws that follow.
    const bool clicked = !person && mediation_.random().Chance(config_.clickRate);
    if (person) person->ShowBanner(true, size_);
    // Posted even at zero delay, so subscribers are not called from inside ShowAd.
    service_.After(0, [this] { OnAdDisplayed.Invoke(info_); });
    service_.After(0, [this] {
        mediation_.OnImpressionDataReady.Invoke(
            {info_.adUnitId, info_.adFormat, info_.adNetwork, placement_, info_.revenue});
    });
    if (clicked) service_.After(CLICK_DELAY, [this] { OnAdClicked.Invoke(info_); });
}

}  // namespace Sdk
