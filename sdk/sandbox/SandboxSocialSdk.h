// The social service on this machine: its start completes after a latency (reporting itself
// started unless configured to fail). It covers the game only when told to (the window's
// overlay, or a test), through the hide callback.
#pragma once

#include "sdk/SocialSdk.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxSocialSdk final : public SocialSdk {
public:
    SandboxSocialSdk(const SandboxConfig::Social& config, SandboxHost& host, Journal& journal);

    bool IsInitialized() const override;
    void Init(InitDelegate onInitComplete, HideDelegate onHideGame) override;
    void ActivateApp() override;

    // Covers (false) or uncovers (true) the game: the hide callback hears it at the next frame
    // boundary. Nothing happens before Init.
    void SetGameShown(bool shown);

private:
    SandboxConfig::Social config_;
    SandboxService service_;
    HideDelegate onHideGame_;
    bool initialized_ = false;
};

}  // namespace Sdk
