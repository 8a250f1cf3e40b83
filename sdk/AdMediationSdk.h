// The ad-mediation service: started once with the app key and the player's id, it serves
// interstitial, rewarded and banner ads through ad objects and reports every paid impression.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "sdk/AdError.h"
#include "sdk/BannerAd.h"
#include "sdk/ImpressionData.h"
#include "sdk/InterstitialAd.h"
#include "sdk/RewardedAd.h"

namespace Sdk {

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    virtual void SetTrackNetworkState(bool enabled) = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void SetConsent(bool consent) = 0;
    // Tells the service the app went to the background (true) or came back (false).
    virtual void SetApplicationPaused(bool paused) = 0;
    // Starts the service for all ad formats; the outcome arrives as OnInitSuccess or
    // OnInitFailed. May raise SdkError.
    virtual void Init(const std::string& appKey, const std::string& userId) = 0;

    // Ad objects may be made before the start has succeeded; their loads fail until it has.
    virtual std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<BannerAd> CreateBannerAd(const std::string& adUnitId,
                                                     const BannerOptions& options) = 0;

    Event<> OnInitSuccess;
    Event<const AdError&> OnInitFailed;
    Event<const ImpressionData&> OnImpressionDataReady;
};

}  // namespace Sdk
