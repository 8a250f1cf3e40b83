// A person at the screen answers the consent form and closes full-screen ads; the scripted
// timings no longer stand in, and a rewarded ad closed early grants nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SandboxFixture.h"

namespace Sdk {
namespace {

// Stores what is shown together with the callback that came with it, and never answers by itself;
// a test calls answer or close when the person would act. A new form or ad replaces the stored
// callback, while banner keeps the full history of shows and hides.
class Person final : public SandboxPerson {
public:
    void ShowConsentForm(std::function<void(bool)> answer) override {
        // The parameter hides the member of the same name. Without this-> the move would target
        // the parameter and the member would stay empty.
        this->answer = std::move(answer);
    }
    void ShowFullscreenAd(const FullscreenAdScreen& screen, std::function<void()> close) override {
        ad = screen;
        this->close = std::move(close);
    }
    void ShowBanner(bool shown, const BannerSize& size) override {
        banner.push_back(shown);
        bannerSize = size;
    }

    // Empty until a form is shown. Calling an empty std::function throws, so the test asserts it
    // first.
    std::function<void(bool)> answer;
    std::optional<FullscreenAdScreen> ad;
    std::function<void()> close;
    std::vector<bool> banner;
    BannerSize bannerSize;
};

class SandboxPersonTest : public SandboxFixture {
protected:
    Person person;

    // The services, with the person at the screen (after the test's configuration).
    SandboxServices& services() {
        // StartMediation goes through sandbox() and attaches no person, so tests that use it rely
        // on a later services() call to do so before they create an ad.
        sandbox().SetPerson(&person);
        return sandbox();
    }

    // Shows a loaded ad of `Ad` and notes its notifications.
    template <typename Ad>
    void Watch(Ad& ad, std::vector<std::string>& events) {
        // The listeners hold a reference to events, so the vector must outlive any delivery of
        // these notifications.
        ad.OnAdClosed.AddListener([&events](const AdInfo&) { events.push_back("closed"); });
        // Resolved at compile time: an ad type without OnAdRewarded skips the second listener,
        // which lets one helper serve interstitial and rewarded ads.
        if constexpr (requires { ad.OnAdRewarded; })
            ad.OnAdRewarded.AddListener(
                [&events](const AdInfo&, const Reward&) { events.push_back("rewarded"); });
        ad.LoadAd();
        // Two seconds have to cover the load latency, which these tests leave at its default,
        // since only a loaded ad can be shown.
        RunUntil(queue.Now() + 2);
        ad.ShowAd(std::nullopt);
    }
};

TEST_F(SandboxPersonTest, TheConsentFormWaitsForThePersonsAnswer) {
    config.consent.accepts = false;  // the script would refuse; the person accepts
    ConsentSdk& consent = services().consent();
    consent.UpdateConsentInfo({}, [](const std::optional<ConsentError>&) {});
    // Gives the update time to answer before the form is requested.
    RunUntil(1);
    bool answered = false;
    consent.LoadAndShowConsentFormIfRequired([&](const std::optional<ConsentError>& error) {
        EXPECT_FALSE(error);
        answered = true;
    });
    RunUntil(30);
    ASSERT_TRUE(person.answer) << "the form is on the screen";
    EXPECT_FALSE(answered) << "no scripted answer while a person looks at the form";

    person.answer(true);
    EXPECT_FALSE(answered) << "the answer arrives at the next frame boundary";
    RunUntil(30 + FRAME);
    EXPECT_TRUE(answered);
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(consent.CanRequestAds());
}

TEST_F(SandboxPersonTest, AnInterstitialStaysOpenUntilThePersonClosesIt) {
    StartMediation();
    auto ad = services().adMediation().CreateInterstitialAd("unit");
    std::vector<std::string> events;
    Watch(*ad, events);
    ASSERT_TRUE(person.ad);
    EXPECT_EQ(person.ad->format, "interstitial");
    EXPECT_FALSE(person.ad->rewards);
    // Far longer than a scripted ad would stay open, so a timed close would show up in events.
    RunUntil(queue.Now() + 60);
    EXPECT_TRUE(events.empty()) << "no scripted close";

    person.close();
    RunUntil(queue.Now() + FRAME);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// The expected events are in order of arrival, so a case also fixes whether the reward comes
// before or after the close.
struct RewardCase {
    const char* name;
    double closeAfter;  // seconds after the show
    bool rewardBeforeClose;
    std::vector<std::string> events;
};

class SandboxPersonRewardTest : public SandboxPersonTest,
                                public ::testing::WithParamInterface<RewardCase> {};

TEST_P(SandboxPersonRewardTest, ARewardedAdRewardsOnlyWhenWatchedToItsEnd) {
    const RewardCase& c = GetParam();
    // Both settings are made before StartMediation, which builds the services.
    config.adMediation.rewarded.openDuration = 3;
    config.adMediation.rewarded.rewardBeforeClose = c.rewardBeforeClose;
    StartMediation();
    auto ad = services().adMediation().CreateRewardedAd("unit");
    std::vector<std::string> events;
    Watch(*ad, events);
    ASSERT_TRUE(person.ad);
    EXPECT_TRUE(person.ad->rewards);
    EXPECT_EQ(person.ad->duration, 3);
    // Counted from the openedAt the screen carries, so the AtTheEnd case closes at exactly the
    // ad's duration.
    RunUntil(person.ad->openedAt + c.closeAfter);
    person.close();
    RunUntil(queue.Now() + 1);
    EXPECT_EQ(events, c.events);
}

// With a duration of 3 s, closing at 2.5 s earns nothing, closing at 3.0 s already counts as
// watched to the end, and closing at 9 s earns the reward too. The last case sets
// rewardBeforeClose to false, so its reward follows the close.
INSTANTIATE_TEST_SUITE_P(
    Closes, SandboxPersonRewardTest,
    ::testing::Values(RewardCase{"Early", 2.5, true, {"closed"}},
                      RewardCase{"AtTheEnd", 3.0, true, {"rewarded", "closed"}},
                      RewardCase{"LaterRewardAfterClose", 9.0, false, {"closed", "rewarded"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SandboxPersonTest, ThePersonSeesTheBannerComeAndGo) {
    StartMediation();
    BannerOptions options;
    options.size = BannerSize::Custom(320, 50);
    auto banner = services().adMediation().CreateBannerAd("unit", options);
    banner->LoadAd();
    RunUntil(queue.Now() + 2);
    // The first true in the history comes from the load alone, without a ShowAd. The hide and show
    // after it reach the person at once, with no frame in between.
    banner->HideAd();
    banner->ShowAd();
    EXPECT_EQ(person.banner, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(person.bannerSize.height, 50);
}

}  // namespace
}  // namespace Sdk
