// A banner for one ad unit at a fixed place on the screen: load it, show or hide it; its
// outcomes arrive as notifications on the engine thread.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/AdError.h"
#include "sdk/AdInfo.h"

namespace Sdk {

struct BannerSize {
    int width = 320;
    int height = 50;
    bool standard = true;

    static BannerSize Standard() { return {}; }
    static BannerSize Custom(int width, int height) { return {width, height, false}; }
};

enum class BannerPosition { TopCenter, BottomCenter };

// "TopCenter" or "BottomCenter".
const char* Name(BannerPosition position);

struct BannerOptions {
    BannerSize size;
    BannerPosition position = BannerPosition::BottomCenter;
    std::optional<std::string> placementName;
    bool displayOnLoad = true;     // shows by itself as soon as it has loaded
    bool respectSafeArea = false;  // keeps clear of notches and rounded corners
};

class BannerAd {
public:
    virtual ~BannerAd() = default;

    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;

    Event<const AdInfo&> OnAdLoaded;
    Event<const AdError&> OnAdLoadFailed;
    Event<const AdInfo&> OnAdDisplayed;
    Event<const AdError&, const AdInfo&> OnAdDisplayFailed;
    Event<const AdInfo&> OnAdClicked;
};

}  // namespace Sdk
