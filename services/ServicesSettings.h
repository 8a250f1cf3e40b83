// The identifiers the outside services issued for this app: the ad-mediation app keys and ad
// unit ids, the attribution app token and environment, the social app id and the attribution
// event tokens. They live in assets/services.json, never in code. A missing or malformed file
// or value is named in one error line and falls back to an empty text (the sandbox
// environment for the attribution), which leaves the service that needs it unstarted or the
// event unsent, with that service's own message.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "sdk/AttributionSdk.h"
#include "services/OrvaneAdjustEventTokens.h"

namespace Orvane::SDK {

struct ServicesSettings {
    struct AdMediation {
        std::string androidAppKey;
        std::string iosAppKey;
        std::string bannerAdUnitIdAndroid;
        std::string bannerAdUnitIdIos;
        std::string interstitialAdUnitIdAndroid;
        std::string interstitialAdUnitIdIos;
        std::string rewardedAdUnitIdAndroid;
        std::string rewardedAdUnitIdIos;
    };
    struct Attribution {
        std::string appToken;
        Sdk::AttributionEnvironment environment = Sdk::AttributionEnvironment::Sandbox;
    };
    struct Social {
        std::string appId;
    };

    AdMediation adMediation;
    Attribution attribution;
    Social social;
    OrvaneAdjustEventTokens eventTokens;

    // assets/services.json.
    static std::filesystem::path DefaultFile();
    // Reads the file; every fault is one error line naming the file and the field, and that
    // value (or, for an unreadable file, every value) falls back. Never fails.
    static ServicesSettings Load(const std::filesystem::path& file);
    // The same for a text; `origin` names it in the error lines.
    static ServicesSettings Parse(std::string_view text, const std::string& origin);

    // The settings of this run: the default file, read on first use, unless SetCurrent was called.
    static const ServicesSettings& Current();
    static void SetCurrent(ServicesSettings settings);
};

}  // namespace Orvane::SDK
