// A sandbox rewarded ad for one ad unit; see FullscreenAdCycle for how it behaves. It grants its
// reward only when the configuration says so.
#pragma once

#include "sdk/RewardedAd.h"
#include "sdk/sandbox/FullscreenAdCycle.h"

namespace Sdk {

class SandboxRewardedAd final : public RewardedAd {
public:
    SandboxRewardedAd(SandboxAdMediationSdk& mediation, const std::string& adUnitId);

    void LoadAd() override { cycle_.Load(); }
    bool IsAdReady() const override { return cycle_.IsAdReady(); }
    void ShowAd(const std::optional<std::string>& placementName) override {
        cycle_.Show(placementName);
    }

private:
    FullscreenAdCycle cycle_;
};

}  // namespace Sdk
