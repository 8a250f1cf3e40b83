// The phone platform on this machine, as the engine's bridge shows it: the player activity
// (which can remove its task), the advertising-id client (the configured id, or a failure when
// there is none), the package manager with the configured installed packages, and the device's
// network reachability. On iPhone there are no Java classes: every lookup fails.
#pragma once

#include "sdk/PlatformBridge.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxBridgeObject;

class SandboxPlatformBridge final : public PlatformBridge {
public:
    static constexpr const char* ACTIVITY_CLASS = "android.app.Activity";

    SandboxPlatformBridge(RuntimePlatform platform, const SandboxConfig::Device& device,
                          SandboxHost& host, Journal& journal);

    RuntimePlatform Platform() const override { return platform_; }
    BridgeObjectPtr FindClass(const std::string& className) override;
    NetworkReachability InternetReachability() override;

    // The device going off or on line (a test, or the window's switch).
    void SetNetworkReachability(NetworkReachability reachability);
    // Whether the activity was asked to finish and remove its task (the app would be gone).
    bool taskRemoved() const { return taskRemoved_; }

private:
    std::shared_ptr<SandboxBridgeObject> MakeObject(const std::string& className) const;
    BridgeObjectPtr MakeActivity();
    BridgeObjectPtr MakePackageManager();
    BridgeObjectPtr MakePackageList();
    BridgeObjectPtr MakeAdvertisingIdInfo();

    RuntimePlatform platform_;
    SandboxConfig::Device device_;
    SandboxService service_;
    bool taskRemoved_ = false;
};

}  // namespace Sdk
