// The product-analytics service's own enumerations for ad and progression events; the services
// pass them on unchanged, and their member names are the texts that reports print.
#pragma once

namespace Sdk {

enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };

enum class AdType {
    Undefined,
    Video,
    RewardedVideo,
    Playable,
    Interstitial,
    OfferWall,
    Banner,
    AppOpen
};

enum class ProgressionStatus { Undefined, Start, Complete, Fail };

// The member's name, e.g. "RewardReceived", "RewardedVideo", "Complete".
const char* Name(AdAction action);
const char* Name(AdType type);
const char* Name(ProgressionStatus status);

}  // namespace Sdk
