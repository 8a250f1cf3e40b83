// The services test bench's screen: the ad manager's live state (seconds to the next
// interstitial, the automatic-interstitial switch, interstitial and rewarded readiness) and
// buttons that send test level events, ask for test ads and reload the scene.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/OrvaneSDKEventsManager.h"

class SDKTest : public Component {
public:
    // Scene-set; the labels may be absent.
    Ref<Button> levelStartEventTestButton;
    Ref<Button> levelCompleteEventTestButton;
    Ref<Button> levelFailEventTestButton;
    Ref<Button> reloadSceneButton;
    Ref<Button> showInterstitialButton;
    Ref<Button> showRewardedButton;
    Ref<Text> nextInterstitialTimerText;
    Ref<Text> isAutoInterstitialEnabledText;
    Ref<Text> interstitialReadyText;
    Ref<Text> rewardedReadyText;

    void Start() override;
    void Update() override;

private:
    void Attach(const Ref<Button>& button, Event<>::Listener action);
    // Rewrites the label in place, so a refresh allocates nothing once the label has grown.
    static void SetLabel(const Ref<Text>& label, std::string_view head, std::string_view value,
                         std::string_view tail = "");

    Ref<Orvane::SDK::OrvaneSDKEventsManager> eventsManager_;
};
