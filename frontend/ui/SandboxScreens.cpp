/*
 * Keeps the state of the sandbox's screens and draws them, and turns presses into the callbacks
 * the SDKs handed over. A stored callback doubles as the sign that its screen is up: the Show
 * methods set it, Press takes it out and calls it, and covering and DrawScreens look at it. Press
 * asks the screens from the top down, the reverse of the order in which DrawScreens paints them,
 * so what a person sees on top is what gets the press. Tick presses the same buttons when the
 * autopilot is on.
 */
#include "frontend/ui/SandboxScreens.h"

#include <cmath>
#include <cstdio>

#include "frontend/ui/GameFont.h"
#include "frontend/ui/Paint.h"
#include "frontend/ui/UiRenderer.h"
#include "sdk/sandbox/SandboxSocialSdk.h"

namespace {

// A phone's banner sizes are in density-independent points; 1080 pixels span about 411 of them.
constexpr float POINT = 1080.0f / 411.0f;

const ImU32 WHITE = IM_COL32(255, 255, 255, 255);
const ImU32 INK = IM_COL32(50, 45, 60, 255);

// The rounding of half the height makes a pill. Face and label both come from the Box that Press
// tests, so moving a Box moves the picture and its press area together.
void Button(ImDrawList& list, const GameFont& font, const ScreenMap& screen,
            const SandboxScreens::Box& box, ImU32 face, ImU32 ink, const char* label) {
    glm::vec2 centre = screen.ToPixels(box.centre);
    glm::vec2 size = box.size * screen.scale;
    Paint::Panel(list, centre, size, face, size.y * 0.5f);
    Paint::Text(list, font, label, centre, size.y * 0.42f, ink, size.x * 0.9f, false);
}

// Covers the window itself and not just the reference screen, so the room at the sides of a wide
// window is covered too.
void FullWindow(ImDrawList& list, const ScreenMap& screen, ImU32 color) {
    list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.size.x, screen.size.y), color);
}

}  // namespace

// The edges count as inside: ACCEPT takes x from 200 to 880 and y from 1115 to 1265.
bool SandboxScreens::Box::Contains(glm::vec2 point) const {
    glm::vec2 offset = glm::abs(point - centre);
    return offset.x <= size.x * 0.5f && offset.y <= size.y * 0.5f;
}

void SandboxScreens::ShowConsentForm(std::function<void(bool)> answer) {
    answer_ = std::move(answer);
}

// The credit line is put together here once because DrawAd needs it each time it draws. Setting
// closeAd_ is what puts the ad on screen; an empty function would leave it hidden.
void SandboxScreens::ShowFullscreenAd(const Sdk::FullscreenAdScreen& ad,
                                      std::function<void()> close) {
    ad_ = ad;
    adBy_ = "by " + ad.adNetwork;
    closeAd_ = std::move(close);
}

void SandboxScreens::ShowBanner(bool shown, const Sdk::BannerSize& size) {
    if (shown)
        banner_ = size;
    else
        banner_.reset();
}

// The social SDK, when there is one, hears that the game is hidden here and that it is back in
// Press, so the two calls must stay paired.
void SandboxScreens::CoverGame() {
    if (social_) social_->SetGameShown(false);
    covered_ = true;
}

// The banner is left out on purpose: it takes a strip of the window and the game goes on under the
// pointer.
bool SandboxScreens::covering() const { return answer_ || closeAd_ || covered_; }

// clock_ is a reference, so the result moves with the host's clock: an ad of 5 seconds opened at
// 100 has 2 left at 103. It goes below zero once the time has run out.
double SandboxScreens::SecondsLeft() const { return ad_.duration - (clock_ - ad_.openedAt); }

// The topmost screen swallows a press even when it misses the buttons, so nothing beneath it
// reacts. One press answers at most one screen.
void SandboxScreens::Press(glm::vec2 point) {
    if (answer_) {
        if (!ACCEPT.Contains(point) && !REFUSE.Contains(point)) return;
        // The callback is moved out and the member cleared before the call, because the callback
        // may show another form; clearing afterwards would wipe that new one. The explicit nullptr
        // is needed since a moved-from function need not be empty.
        auto answer = std::move(answer_);
        answer_ = nullptr;
        answer(ACCEPT.Contains(point));
        return;
    }
    if (closeAd_) {
        // An interstitial's close button appears once its countdown has run out; a rewarded
        // ad may be closed at any time, giving up the reward.
        if (!CLOSE_AD.Contains(point) || (!ad_.rewards && SecondsLeft() > 0.0)) return;
        auto close = std::move(closeAd_);
        closeAd_ = nullptr;
        close();
        return;
    }
    if (covered_ && BACK_TO_GAME.Contains(point)) {
        covered_ = false;
        if (social_) social_->SetGameShown(true);
    }
}

// Going through Press keeps the autopilot under a person's rules. It waits out the countdown for
// rewarded ads as well, so the reward is not given up. If consent is still up, the press at
// CLOSE_AD lies outside both its buttons and does nothing.
void SandboxScreens::Tick() {
    if (!autopilot_) return;
    if (answer_) Press(ACCEPT.centre);
    if (closeAd_ && SecondsLeft() <= 0.0) Press(CLOSE_AD.centre);
}

// Shapes go out under the plain texture pushed here, and each text pushes the font's own for its
// glyphs. DrawScreens must come back with the texture stack as it found it, or the pop takes the
// wrong entry.
void SandboxScreens::Draw(ImDrawList& list, const GameFont& font, const ScreenMap& screen) const {
    list.PushTextureID(UiRenderer::PLAIN_SHAPES);
    DrawScreens(list, font, screen);
    list.PopTextureID();
}

// Later calls paint over earlier ones, so consent ends up on top and the banner at the bottom;
// Press has to follow any change of this order.
void SandboxScreens::DrawScreens(ImDrawList& list, const GameFont& font,
                                 const ScreenMap& screen) const {
    if (banner_) DrawBanner(list, font, screen);
    if (covered_) DrawCover(list, font, screen);
    if (closeAd_) DrawAd(list, font, screen);
    if (answer_) DrawConsent(list, font, screen);
}

void SandboxScreens::DrawConsent(ImDrawList& list, const GameFont& font,
                                 const ScreenMap& screen) const {
    FullWindow(list, screen, IM_COL32(20, 25, 40, 170));
    const float s = screen.scale;
    glm::vec2 centre = screen.ToPixels({540.0f, 1000.0f});
    Paint::Panel(list, centre, glm::vec2(940.0f, 1000.0f) * s, WHITE, 48.0f * s);
    Paint::Text(list, font, "We value your privacy", screen.ToPixels({540.0f, 620.0f}), 64.0f * s,
                INK, 840.0f * s, false);
    const char* body =
        "We and our partners use your device's advertising identifier to show you ads that "
        "suit you and to measure how the game is played. You can accept or refuse; the game "
        "is the same either way.";
    glm::vec2 at = screen.ToPixels({130.0f, 720.0f});
    {
        // AddText is called directly here for its wrapping at 820 reference units, so the font's
        // texture must be pushed by hand. The block ends the guard before the buttons' shapes are
        // drawn.
        const Paint::Glyphs glyphs(list, font);
        list.AddText(font.plain(), 44.0f * s, ImVec2(at.x, at.y), IM_COL32(90, 85, 100, 255), body,
                     nullptr, 820.0f * s);
    }
    Button(list, font, screen, ACCEPT, IM_COL32(60, 175, 90, 255), WHITE, "Accept");
    Button(list, font, screen, REFUSE, IM_COL32(225, 225, 230, 255), INK, "Refuse");
}

void SandboxScreens::DrawAd(ImDrawList& list, const GameFont& font, const ScreenMap& screen) const {
    // The corners go clockwise from the upper left, so the first two colours are the top edge and
    // the last two the bottom.
    list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(screen.size.x, screen.size.y),
                                 IM_COL32(92, 60, 200, 255), IM_COL32(92, 60, 200, 255),
                                 IM_COL32(230, 70, 140, 255), IM_COL32(230, 70, 140, 255));
    const float s = screen.scale;
    // A cheerful made-up product: a sun over a sea.
    glm::vec2 sun = screen.ToPixels({540.0f, 760.0f});
    list.AddCircleFilled(ImVec2(sun.x, sun.y), 190.0f * s, IM_COL32(255, 214, 64, 255), 48);
    glm::vec2 hill = screen.ToPixels({540.0f, 1150.0f});
    // The circle's top lies at 1150 + 260 - 480 = 930, just above the sun's lower edge at 950, so
    // the sea hides a sliver of the sun.
    list.AddCircleFilled(ImVec2(hill.x, hill.y + 260.0f * s), 480.0f * s,
                         IM_COL32(60, 200, 230, 255), 64);
    const bool interstitial = !ad_.rewards;
    Paint::Text(list, font, interstitial ? "Sandbox ad" : "Sandbox rewarded video",
                screen.ToPixels({540.0f, 360.0f}), 84.0f * s, WHITE, 960.0f * s);
    Paint::Text(list, font, adBy_, screen.ToPixels({540.0f, 450.0f}), 44.0f * s,
                IM_COL32(255, 255, 255, 200), 960.0f * s, false);

    const double left = SecondsLeft();
    // Rounded up, so 2.3 seconds show as 3 and the count reaches 0 just when the ad may be closed.
    const int seconds = static_cast<int>(std::ceil(std::max(left, 0.0)));
    // The countdown's words are put together on the stack: they change while the ad shows.
    char line[32];
    glm::vec2 close = screen.ToPixels(CLOSE_AD.centre);
    float radius = CLOSE_AD.size.x * 0.5f * s;
    list.AddCircleFilled(ImVec2(close.x, close.y), radius, IM_COL32(0, 0, 0, 140), 32);
    // This must agree with the test in Press: the cross shows exactly when a press on the button
    // would close the ad, which for a rewarded ad is from the start.
    if (interstitial && left > 0.0) {
        std::snprintf(line, sizeof line, "%d", seconds);
        Paint::Text(list, font, line, close, radius, WHITE, 0.0f, false);
    } else {
        float arm = radius * 0.42f;
        list.AddLine(ImVec2(close.x - arm, close.y - arm), ImVec2(close.x + arm, close.y + arm),
                     WHITE, radius * 0.16f);
        list.AddLine(ImVec2(close.x - arm, close.y + arm), ImVec2(close.x + arm, close.y - arm),
                     WHITE, radius * 0.16f);
    }
    if (!interstitial) {
        std::snprintf(line, sizeof line, "Reward in %d s", seconds);
        const char* reward = left > 0.0 ? line : "Reward earned!";
        glm::vec2 pill = screen.ToPixels({540.0f, 1560.0f});
        Paint::Panel(list, pill, glm::vec2(620.0f, 120.0f) * s, IM_COL32(0, 0, 0, 120), 60.0f * s,
                     false);
        Paint::Text(list, font, reward, pill, 56.0f * s, WHITE, 580.0f * s, false);
        if (left > 0.0)
            Paint::Text(list, font, "Closing now gives up the reward",
                        screen.ToPixels({540.0f, 1680.0f}), 38.0f * s, IM_COL32(255, 255, 255, 210),
                        900.0f * s, false);
    }
}

void SandboxScreens::DrawBanner(ImDrawList& list, const GameFont& font,
                                const ScreenMap& screen) const {
    // Points become reference units and then pixels: a 320 x 50 banner is about 841 x 131 units
    // before the screen's scale.
    glm::vec2 size =
        glm::vec2(static_cast<float>(banner_->width), static_cast<float>(banner_->height)) * POINT *
        screen.scale;
    // Placed from the window's size instead of ToPixels, so the strip touches the window's bottom
    // edge even when the reference screen ends above it.
    glm::vec2 centre{screen.size.x * 0.5f, screen.size.y - size.y * 0.5f};
    ImVec2 min(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f),
        max(centre.x + size.x * 0.5f, screen.size.y);
    list.AddRectFilled(min, max, Paint::Color(glm::vec4(BANNER_COLOR, 1.0f)));
    list.AddRect(min, max, IM_COL32(200, 120, 20, 255), 0.0f, 0, std::max(1.0f, size.y * 0.04f));
    Paint::Text(list, font, "Sandbox banner ad", centre, size.y * 0.42f, INK, size.x * 0.8f, false);
}

void SandboxScreens::DrawCover(ImDrawList& list, const GameFont& font,
                               const ScreenMap& screen) const {
    FullWindow(list, screen, IM_COL32(40, 80, 170, 245));
    const float s = screen.scale;
    Paint::Text(list, font, "Social", screen.ToPixels({540.0f, 800.0f}), 110.0f * s, WHITE);
    Paint::Text(list, font, "The social service covers the game", screen.ToPixels({540.0f, 940.0f}),
                46.0f * s, IM_COL32(230, 235, 255, 255), 960.0f * s, false);
    Button(list, font, screen, BACK_TO_GAME, WHITE, IM_COL32(40, 80, 170, 255), "Back to the game");
}
