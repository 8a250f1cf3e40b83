// The engine's bridge to the phone platform's Java classes (the player activity, the
// advertising-id client, the package manager), plus the running platform and the network
// reachability of the device.
#pragma once

#include <string>

#include "sdk/BridgeObject.h"
#include "sdk/RuntimePlatform.h"

namespace Sdk {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

class PlatformBridge {
public:
    // The engine's activity class; its static field "currentActivity" is the running activity.
    static constexpr const char* PLAYER_ACTIVITY_CLASS = "com.orvane.engine.PlayerActivity";
    static constexpr const char* ADVERTISING_ID_CLIENT_CLASS =
        "com.google.android.gms.ads.identifier.AdvertisingIdClient";

    virtual ~PlatformBridge() = default;

    virtual RuntimePlatform Platform() const = 0;
    // A handle to a Java class; raises BridgeError when there is no such class (or no Java side).
    virtual BridgeObjectPtr FindClass(const std::string& className) = 0;
    virtual NetworkReachability InternetReachability() = 0;
};

}  // namespace Sdk
