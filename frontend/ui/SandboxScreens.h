// The sandbox's own screens, as a person sees them in the window: the consent form with its
// accept and refuse buttons, full-screen interstitial and rewarded ads with a countdown and a
// close button, the banner strip at the bottom centre and the social service's cover. It is
// the sandbox's person (SandboxPerson): presses on these screens reach the sandbox SDKs, which
// answer the services exactly as a real SDK's callbacks would.
#pragma once

#include <imgui.h>

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "frontend/ui/ScreenMap.h"
#include "sdk/sandbox/SandboxPerson.h"

namespace Sdk {
class SandboxSocialSdk;
}

class GameFont;

class SandboxScreens final : public Sdk::SandboxPerson {
public:
    // Reference-screen rectangles of the buttons, for the window's pointer and for tests.
    struct Box {
        glm::vec2 centre, size;
        bool Contains(glm::vec2 point) const;
    };
    static constexpr Box ACCEPT{{540.0f, 1190.0f}, {680.0f, 150.0f}};
    static constexpr Box REFUSE{{540.0f, 1370.0f}, {680.0f, 120.0f}};
    static constexpr Box CLOSE_AD{{985.0f, 110.0f}, {130.0f, 130.0f}};
    static constexpr Box BACK_TO_GAME{{540.0f, 1250.0f}, {640.0f, 150.0f}};
    // The banner's colour, so a test can find it at the bottom centre.
    static constexpr glm::vec3 BANNER_COLOR{0.99f, 0.80f, 0.18f};

    // `clock` is the sandbox host's clock (the world's unscaled time); `social` may be null.
    SandboxScreens(const double& clock, Sdk::SandboxSocialSdk* social)
        : clock_(clock), social_(social) {}

    void ShowConsentForm(std::function<void(bool accepted)> answer) override;
    void ShowFullscreenAd(const Sdk::FullscreenAdScreen& ad, std::function<void()> close) override;
    void ShowBanner(bool shown, const Sdk::BannerSize& size) override;
    // The social service covers the game until the person returns to it.
    void CoverGame();
    // A patient person answers by themselves (a bot's run): accepts the consent form and
    // closes each full-screen ad once its countdown has run out. Call `Tick` every frame.
    void SetAutopilot(bool on) { autopilot_ = on; }
    void Tick();

    // True while a screen covers the game, so the game gets no pointer.
    bool covering() const;
    bool consentShown() const { return static_cast<bool>(answer_); }
    bool adShown() const { return static_cast<bool>(closeAd_); }
    bool bannerShown() const { return banner_.has_value(); }
    // A press at this reference point, on whatever screen is up.
    void Press(glm::vec2 point);

    void Draw(ImDrawList& list, const GameFont& font, const ScreenMap& screen) const;

private:
    double SecondsLeft() const;
    // Whichever screens are up, their shapes drawn without the font's texture.
    void DrawScreens(ImDrawList& list, const GameFont& font, const ScreenMap& screen) const;
    void DrawConsent(ImDrawList& list, const GameFont& font, const ScreenMap& screen) const;
    void DrawAd(ImDrawList& list, const GameFont& font, const ScreenMap& screen) const;
    void DrawBanner(ImDrawList& list, const GameFont& font, const ScreenMap& screen) const;
    void DrawCover(ImDrawList& list, const GameFont& font, const ScreenMap& screen) const;

    const double& clock_;
    Sdk::SandboxSocialSdk* social_;
    std::function<void(bool)> answer_;
    Sdk::FullscreenAdScreen ad_;
    std::string adBy_;  // "by" and the ad's network, made when the ad opens
    std::function<void()> closeAd_;
    std::optional<Sdk::BannerSize> banner_;
    bool covered_ = false;
    bool autopilot_ = false;
};
