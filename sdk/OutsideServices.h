// The outside services the services layer talks to, in one place: the app fills it with the
// sandbox implementations on this machine (or the phone SDKs), the services read it. Not owning.
#pragma once

#include "sdk/AdMediationSdk.h"
#include "sdk/AdQualitySdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ConsentSdk.h"
#include "sdk/PlatformBridge.h"
#include "sdk/ProductAnalyticsSdk.h"
#include "sdk/SocialSdk.h"

namespace Sdk {

struct OutsideServices {
    ConsentSdk* consent = nullptr;
    AdMediationSdk* adMediation = nullptr;
    AdQualitySdk* adQuality = nullptr;
    ProductAnalyticsSdk* productAnalytics = nullptr;
    AttributionSdk* attribution = nullptr;
    SocialSdk* social = nullptr;
    PlatformBridge* platform = nullptr;
};

}  // namespace Sdk
