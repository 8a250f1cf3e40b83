/*
 * Connects the bench's buttons to the events manager, the ad manager and the scene manager, and
 * rewrites the state labels on each update. Start attaches the listeners once; from then on a
 * click acts by itself, while Update only reads from the ad manager. Both managers are checked for
 * existence at the moment of use.
 */
#include "services/testbench/SDKTest.h"

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/text/NumberText.h"
#include "services/AdPlacements.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "services/internal/TruthText.h"

using Orvane::SDK::OrvaneSDKEventsManager;
using Orvane::SDK::OrvaneSDKIronSourceManager;
using Orvane::SDK::TruthText;
namespace AdPlacements = Orvane::SDK::AdPlacements;

namespace {
constexpr const char* TEST_LEVEL = "test_level_1";
}

void SDKTest::Start() {
    // Kept as a Ref, which each level button asks again on a click, so the click does nothing if
    // the manager has gone.
    eventsManager_ = &OrvaneSDKEventsManager::Instance();
    Attach(levelStartEventTestButton, [this] {
        if (auto* events = eventsManager_.get()) events->SendLevelStartEvents(TEST_LEVEL);
    });
    Attach(levelFailEventTestButton, [this] {
        if (auto* events = eventsManager_.get()) events->SendLevelFailEvents(TEST_LEVEL);
    });
    Attach(levelCompleteEventTestButton, [this] {
        if (auto* events = eventsManager_.get()) events->SendLevelCompleteEvents(TEST_LEVEL);
    });
    Attach(reloadSceneButton, [this] {
        SceneManager& scenes = world().scenes();
        // Loads the active scene again by name; the name is first copied into a string of its own.
        scenes.LoadScene(std::string(scenes.activeSceneName()));
    });
    // The ad buttons look the manager up at the click and capture nothing, so they also work with
    // one created after Start.
    Attach(showInterstitialButton, [] {
        if (auto* ads = OrvaneSDKIronSourceManager::Instance())
            ads->ShowInterstitialAd(std::string(AdPlacements::TEST_INTERSTITIAL), false, nullptr);
    });
    Attach(showRewardedButton, [] {
        if (auto* ads = OrvaneSDKIronSourceManager::Instance())
            ads->ShowRewardedAd(std::string(AdPlacements::TEST_REWARDED), nullptr);
    });
}

void SDKTest::Update() {
    OrvaneSDKIronSourceManager* ads = OrvaneSDKIronSourceManager::Instance();
    // Without an ad manager the labels keep their last text.
    if (!ads) return;
    if (nextInterstitialTimerText)
        SetLabel(nextInterstitialTimerText,
                 "INTERSTITIAL IN: ", NumberText::FormatFixed2(ads->GetNextInterstitialTimer()),
                 "s");
    if (isAutoInterstitialEnabledText)
        SetLabel(isAutoInterstitialEnabledText,
                 "AUTO INTERSTITIAL: ", TruthText(ads->IsAutoShowInterstitialEnabled()));
    if (interstitialReadyText)
        SetLabel(interstitialReadyText,
                 "INTERSTITIAL READY: ", TruthText(ads->IsInterstitialReady()));
    if (rewardedReadyText)
        SetLabel(rewardedReadyText, "REWARDED AVAILABLE: ", TruthText(ads->IsRewardedAvailable()));
}

void SDKTest::Attach(const Ref<Button>& button, Event<>::Listener action) {
    // A button that was not set is skipped, so a screen may hold only some of them.
    if (Button* target = button.get()) target->onClick.AddListener(std::move(action));
}

void SDKTest::SetLabel(const Ref<Text>& label, std::string_view head, std::string_view value,
                       std::string_view tail) {
    // The label is used unchecked, so the caller tests it first. None of the parts may point into
    // the label's own text, since assign overwrites it before the others are appended.
    label->text.assign(head).append(value).append(tail);
}
