// How the sandbox services behave on this machine (assets/sandbox.json): the consent answer,
// how ads load, fail, pay and close, the remote configurations, what the device holds, which
// start fails. Every value has a default, so a default-made config is a pleasant headless run.
// The file's keys are the member names below, with these texts for the choices: "platform"
// "android" | "iphone"; consent "answer" "accept" | "refuse"; "initFailure" "none" | "throw" |
// "callback" (the last not for analytics and attribution); "trackingAuthorization"
// "notDetermined" | "restricted" | "denied" | "authorized"; "networkReachability" "notReachable" |
// "carrierData" | "localNetwork". Errors are null or {"code": n, "message": "..."}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ConsentSdk.h"
#include "sdk/PlatformBridge.h"
#include "sdk/RuntimePlatform.h"

namespace Sdk {

// How an outside service's start fails, if it does: not at all, by raising SdkError from the
// start call, or by reporting the failure later through its callback or notification.
enum class InitFailure { None, Throw, Callback };

enum class TrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

struct SandboxConfig {
    struct Consent {
        bool formRequired = true;
        bool accepts = true;  // the scripted answer of the person to the form
        double updateLatency = 0.2;
        double formLatency = 1.0;                 // how long the person takes to answer
        std::optional<ConsentError> updateError;  // none: the update succeeds
        std::optional<ConsentError> formError;    // none: the form succeeds
    };

    // The behaviour of one ad format.
    struct AdFormat {
        double loadLatency = 1.0;
        double fillRate = 1.0;  // the chance that a load which did not fail finds an ad
        double loadFailureRate = 0;
        double showFailureRate = 0;
        double clickRate = 0;                        // the chance that the person clicks a shown ad
        std::optional<double> revenuePerImpression;  // US dollars; none: not reported
        double openDuration = 5.0;      // full-screen formats: how long a shown ad stays open
        bool grantsReward = true;       // rewarded only
        bool rewardBeforeClose = true;  // rewarded only: the rewarded notification comes first
    };

    struct AdMediation {
        double initLatency = 0.5;
        InitFailure initFailure = InitFailure::None;
        std::string adNetwork = "sandbox";
        AdFormat interstitial{.revenuePerImpression = 0.012, .openDuration = 5.0};
        AdFormat rewarded{.revenuePerImpression = 0.025, .openDuration = 15.0};
        AdFormat banner{.loadLatency = 0.5, .revenuePerImpression = 0.0008};
    };

    struct AdQuality {
        double initLatency = 0.3;
        InitFailure initFailure = InitFailure::None;
    };

    struct ProductAnalytics {
        InitFailure initFailure = InitFailure::None;  // None or Throw
        TrackingAnswer trackingAnswer = TrackingAnswer::Authorized;
        double trackingAnswerLatency = 1.0;
        double remoteConfigsReadyAfter = 2.0;  // seconds after Initialize
        std::map<std::string, std::string> remoteConfigs;
    };

    struct Attribution {
        InitFailure initFailure = InitFailure::None;  // None or Throw
    };

    struct Social {
        double initLatency = 0.3;
        InitFailure initFailure = InitFailure::None;
    };

    struct Device {
        std::optional<std::string> advertisingId = "5c3e1a0e-7b7f-4c1e-9d7a-2f4b8e6a1c90";
        std::vector<std::string> installedPackages = {"com.android.chrome",
                                                      "com.google.android.gm"};
        NetworkReachability networkReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        // Bridge members (methods or fields, by name) whose calls raise BridgeError.
        std::vector<std::string> failingCalls;
    };

    std::uint64_t seed = 1;
    RuntimePlatform platform = RuntimePlatform::Android;
    Consent consent;
    AdMediation adMediation;
    AdQuality adQuality;
    ProductAnalytics productAnalytics;
    Attribution attribution;
    Social social;
    Device device;

    // Reads and checks a file; raises SandboxConfigError naming the file and the field.
    static SandboxConfig Load(const std::filesystem::path& file);
    // Checks a text; `origin` names it in messages.
    static SandboxConfig Parse(std::string_view text, const std::string& origin);
    // Load, or on any fault one error line and the defaults.
    static SandboxConfig LoadOrDefaults(const std::filesystem::path& file);
};

}  // namespace Sdk
