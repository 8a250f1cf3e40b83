// A sandbox banner for one ad unit: it loads like the other formats and, while not hidden, is
// displayed (and pays one impression) each time it has loaded or is shown again after a hide.
// A person at the screen sees it appear and go away.
#pragma once

#include "sdk/BannerAd.h"
#include "sdk/sandbox/SandboxAdMediationSdk.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxBannerAd final : public BannerAd {
public:
    SandboxBannerAd(SandboxAdMediationSdk& mediation, const std::string& adUnitId,
                    const BannerOptions& options);

    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;

private:
    void FinishLoad();
    void Display();

    SandboxAdMediationSdk& mediation_;
    const SandboxConfig::AdFormat& config_;
    SandboxService service_;
    AdInfo info_;
    std::string placement_;
    BannerSize size_;
    bool visible_;
    bool loading_ = false;
    bool loaded_ = false;
};

}  // namespace Sdk
