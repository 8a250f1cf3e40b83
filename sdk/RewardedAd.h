// A full-screen ad the player chooses to watch for a benefit, for one ad unit: like the
// interstitial, plus the rewarded notification when the ad grants its reward.
#pragma once

#include <string>

#include "sdk/FullscreenAd.h"

namespace Sdk {

// The reward an ad unit is set up to grant; the game does not read it.
struct Reward {
    std::string name;
    int amount = 0;
};

class RewardedAd : public FullscreenAd {
public:
    Event<const AdInfo&, const Reward&> OnAdRewarded;
};

}  // namespace Sdk
