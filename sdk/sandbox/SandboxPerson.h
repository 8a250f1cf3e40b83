// The person in front of the sandbox's screens. A window sets one so that the consent form
// waits for a press of accept or refuse and a full-screen ad stays open until its close
// button is pressed; the banner tells it when it shows. Without a person the scripted answers
// and timings of the sandbox's configuration stand in.
#pragma once

#include <functional>
#include <string>

#include "sdk/BannerAd.h"

namespace Sdk {

// A full-screen ad as it opens.
struct FullscreenAdScreen {
    std::string format;  // "interstitial" or "rewarded"
    std::string adNetwork;
    double openedAt = 0;   // on the sandbox host's clock
    double duration = 0;   // seconds to the end of the ad (its countdown)
    bool rewards = false;  // a rewarded ad that grants its reward when watched to the end
};

class SandboxPerson {
public:
    virtual ~SandboxPerson() = default;

    // The consent form is shown; call `answer` once, with the person's choice.
    virtual void ShowConsentForm(std::function<void(bool accepted)> answer) = 0;
    // A full-screen ad is open; call `close` once, when the person closes it. A rewarded ad
    // closed before its countdown ran out grants no reward.
    virtual void ShowFullscreenAd(const FullscreenAdScreen& ad, std::function<void()> close) = 0;
    // The banner appeared (with its size) or went away.
    virtual void ShowBanner(bool shown, const BannerSize& size) = 0;
};

}  // namespace Sdk
