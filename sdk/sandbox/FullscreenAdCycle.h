// The life of one full-screen sandbox ad (interstitial or rewarded): loading, ready, shown,
// closed. A show opens the ad, reports its impression, maybe a click half-way, and after the
// format's open time closes it (headless), with the reward before or after the close as
// configured. A failed show keeps the loaded ad; a close uses it up.
#pragma once

#include <optional>
#include <string>

#include "sdk/AdError.h"
#include "sdk/AdInfo.h"
#include "sdk/RewardedAd.h"
#include "sdk/Signal.h"
#include "sdk/sandbox/SandboxAdMediationSdk.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class FullscreenAdCycle {
public:
    // The notifications of the ad object that owns this cycle.
    struct Signals {
        Signal<const AdInfo&>& loaded;
        Signal<const AdError&>& loadFailed;
        Signal<const AdInfo&>& displayed;
        Signal<const AdError&, const AdInfo&>& displayFailed;
        Signal<const AdInfo&>& clicked;
        Signal<const AdInfo&>& closed;
        Signal<const AdInfo&, const Reward&>* rewarded;  // none for an interstitial
    };

    // `format` is "interstitial" or "rewarded": the journal's service name and the ad's format.
    FullscreenAdCycle(SandboxAdMediationSdk& mediation, const std::string& format,
                      const std::string& adUnitId, const SandboxConfig::AdFormat& config,
                      Signals signals);

    void Load();
    bool IsAdReady() const { return state_ == State::Ready; }
    void Show(const std::optional<std::string>& placementName);

private:
    enum class State { Empty, Loading, Ready, Showing };

    void FinishLoad();
    void Open(const std::string& placement);
    void PostReward(const AdInfo& info);

    SandboxAdMediationSdk& mediation_;
    const SandboxConfig::AdFormat& config_;
    Signals signals_;
    SandboxService service_;
    AdInfo info_;
    State state_ = State::Empty;
};

}  // namespace Sdk
