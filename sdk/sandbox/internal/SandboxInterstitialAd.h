// A sandbox interstitial ad for one ad unit; see FullscreenAdCycle for how it behaves.
#pragma once

#include "sdk/InterstitialAd.h"
#include "sdk/sandbox/FullscreenAdCycle.h"

namespace Sdk {

class SandboxInterstitialAd final : public InterstitialAd {
public:
    SandboxInterstitialAd(SandboxAdMediationSdk& mediation, const std::string& adUnitId);

    void LoadAd() override { cycle_.Load(); }
    bool IsAdReady() const override { return cycle_.IsAdReady(); }
    void ShowAd(const std::optional<std::string>& placementName) override {
        cycle_.Show(placementName);
    }

private:
    FullscreenAdCycle cycle_;
};

}  // namespace Sdk
