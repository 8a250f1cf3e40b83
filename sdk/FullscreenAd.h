// What the full-screen ad formats share, for one ad unit: load it, ask whether it is ready,
// show it; every outcome arrives as a notification on the engine thread.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/AdError.h"
#include "sdk/AdInfo.h"

namespace Sdk {

class FullscreenAd {
public:
    virtual ~FullscreenAd() = default;

    virtual void LoadAd() = 0;
    virtual bool IsAdReady() const = 0;
    // With no placement name the service uses its default placement.
    virtual void ShowAd(const std::optional<std::string>& placementName = std::nullopt) = 0;

    Event<const AdInfo&> OnAdLoaded;
    Event<const AdError&> OnAdLoadFailed;
    Event<const AdInfo&> OnAdDisplayed;
    Event<const AdError&, const AdInfo&> OnAdDisplayFailed;
    Event<const AdInfo&> OnAdClicked;
    Event<const AdInfo&> OnAdClosed;
};

}  // namespace Sdk
