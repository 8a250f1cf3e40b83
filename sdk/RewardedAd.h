// A full-screen ad the player chooses to watch for a benefit, for one ad unit: like the
// interstitial, plus the rewarded notification when the ad grants its reward.
#pragma once

#include <optional>
#include <string>

#include "sdk/AdError.h"
#include "sdk/AdInfo.h"
#include "sdk/Signal.h"

namespace Sdk {

// The reward an ad unit is set up to grant; the game does not read it.
struct Reward {
    std::string name;
    int amount = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    virtual void LoadAd() = 0;
    virtual bool IsAdReady() const = 0;
    // With no placement name the service uses its default placement.
    virtual void ShowAd(const std::optional<std::string>& placementName = std::nullopt) = 0;

    Signal<const AdInfo&> OnAdLoaded;
    Signal<const AdError&> OnAdLoadFailed;
    Signal<const AdInfo&> OnAdDisplayed;
    Signal<const AdError&, const AdInfo&> OnAdDisplayFailed;
    Signal<const AdInfo&> OnAdClicked;
    Signal<const AdInfo&> OnAdClosed;
    Signal<const AdInfo&, const Reward&> OnAdRewarded;
};

}  // namespace Sdk
