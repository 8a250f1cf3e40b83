// The life of one full-screen sandbox ad (interstitial or rewarded): loading, ready, shown,
// closed. A show opens the ad, reports its impression, maybe a click half-way, and after the
// format's open time closes it (headless), with the reward before or after the close as
// configured. With a person at the screen (SandboxPerson) the ad stays open until the person
// closes it, and a rewarded ad rewards only when closed after its countdown. A close uses the
// ad up, so it must be loaded again; a failed show keeps it.
#pragma once

#include <optional>
#include <string>

#include "sdk/FullscreenAd.h"
#include "sdk/RewardedAd.h"
#include "sdk/sandbox/SandboxAdMediationSdk.h"
#include "sdk/sandbox/SandboxPerson.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class FullscreenAdCycle {
public:
    // `format` is "interstitial" or "rewarded": the journal's service name and the ad's format.
    FullscreenAdCycle(SandboxAdMediationSdk& mediation, const std::string& format,
                      const std::string& adUnitId, const SandboxConfig::AdFormat& config,
                      FullscreenAd& ad, Event<const AdInfo&, const Reward&>* rewarded);

    void Load();
    bool IsAdReady() const { return state_ == State::Ready; }
    void Show(const std::optional<std::string>& placementName);

private:
    enum class State { Empty, Loading, Ready, Showing };

    void FinishLoad();
    void Open(const std::string& placement);
    void CloseByPerson();
    void PostClose(double delay, bool rewards);
    void Close();
    void PostReward(double delay);

    SandboxAdMediationSdk& mediation_;
    const SandboxConfig::AdFormat& config_;
    FullscreenAd& ad_;  // the ad object that owns this cycle: its notifications
    Event<const AdInfo&, const Reward&>* rewarded_;  // none for an interstitial
    SandboxService service_;
    AdInfo info_;
    State state_ = State::Empty;
    double openedAt_ = 0;
};

}  // namespace Sdk
