// [SECTION] index
// - The listener of one ad object
// - Loads: latency, rates, seeds, the start
// - Full-screen ads: showing, paying, closing, failing, rewards
// - Banners
// - Dropped ad objects and the start's outcomes
#include <string>
#include <vector>

#include "SandboxFixture.h"
#include "sdk/SdkError.h"

namespace Sdk {
namespace {

using Mediation = SandboxAdMediationSdk;

// Everything one full-screen ad object tells, as "time name" lines.
template <typename Ad>
class AdListener {
public:
    // The callbacks capture this, so the listener must stay alive and in place for as long as the
    // ad can still notify it.
    AdListener(Ad& ad, const FrameQueue& queue) : queue_(queue) {
        ad.OnAdLoaded.AddListener([this](const AdInfo& info) {
            Note("loaded");
            lastInfo = info;
        });
        ad.OnAdLoadFailed.AddListener([this](const AdError& error) {
            Note("loadFailed");
            errorCodes.push_back(error.code);
        });
        ad.OnAdDisplayed.AddListener([this](const AdInfo&) { Note("displayed"); });
        ad.OnAdDisplayFailed.AddListener([this](const AdError& error, const AdInfo&) {
            Note("displayFailed");
            errorCodes.push_back(error.code);
        });
        ad.OnAdClicked.AddListener([this](const AdInfo&) { Note("clicked"); });
        // Not every ad type has to offer the closed and rewarded events: the requires checks drop
        // a subscription whose event does not exist, so one template serves interstitial, rewarded
        // and banner ads.
        if constexpr (requires { ad.OnAdClosed; })
            ad.OnAdClosed.AddListener([this](const AdInfo&) { Note("closed"); });
        if constexpr (requires { ad.OnAdRewarded; })
            ad.OnAdRewarded.AddListener([this](const AdInfo&, const Reward&) { Note("rewarded"); });
    }

    // Takes the queue's time at delivery. Entry i of events and entry i of times belong together,
    // so a test that clears one must clear the other.
    void Note(const std::string& name) {
        events.push_back(name);
        times.push_back(queue_.Now());
    }

    std::vector<std::string> events;
    std::vector<double> times;
    // Load and show failures share this list in order of arrival. Its indexes do not match those
    // of events.
    std::vector<int> errorCodes;
    AdInfo lastInfo;

private:
    const FrameQueue& queue_;
};

class SandboxAdMediationTest : public SandboxFixture {
protected:
    std::vector<ImpressionData> impressions;

    // Collects only what is reported after the call, so tests call it before the ad is shown.
    void ListenToImpressions() {
        sandbox().adMediation().OnImpressionDataReady.AddListener(
            [this](const ImpressionData& data) { impressions.push_back(data); });
    }
};

TEST_F(SandboxAdMediationTest, AnAdLoadsAfterItsLatencyAndNeverFromInsideTheCall) {
    // The start leaves the clock at 0.5, so the load is due at 0.5 + 1.25 = 1.75. The test looks
    // one frame earlier and then exactly at that time.
    config.adMediation.interstitial.loadLatency = 1.25;
    StartMediation();
    auto ad = sandbox().adMediation().CreateInterstitialAd("inter-unit");
    AdListener listener(*ad, queue);

    ad->LoadAd();  // at 0.5
    EXPECT_TRUE(listener.events.empty());
    RunUntil(1.75 - FRAME);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(ad->IsAdReady());
    RunUntil(1.75);
    EXPECT_EQ(listener.events, std::vector<std::string>{"loaded"});
    // 0.5, 1.25 and 1.75 are exact in binary, so the times can be compared without a tolerance.
    EXPECT_EQ(listener.times[0], 1.75);
    EXPECT_TRUE(ad->IsAdReady());
    EXPECT_EQ(listener.lastInfo.adUnitId, "inter-unit");
    EXPECT_EQ(listener.lastInfo.adNetwork, "sandbox");
    EXPECT_EQ(listener.lastInfo.revenue, 0.012);
    EXPECT_EQ(journal.Find("interstitial", "LoadAd").size(), 1u);
}

// One pair of rates and the error code that every load must then end with.
struct RateCase {
    double fillRate;
    double loadFailureRate;
    int expectedError;  // 0: every load fills
};

class SandboxAdRateTest : public SandboxAdMediationTest,
                          public ::testing::WithParamInterface<RateCase> {};

TEST_P(SandboxAdRateTest, RatesOfZeroAndOneDecideEveryLoad) {
    config.adMediation.rewarded.fillRate = GetParam().fillRate;
    config.adMediation.rewarded.loadFailureRate = GetParam().loadFailureRate;
    StartMediation();
    auto ad = sandbox().adMediation().CreateRewardedAd("rewarded-unit");
    AdListener listener(*ad, queue);
    // The retry runs inside the failure callback, so this also shows that an ad accepts a new load
    // while it is reporting the last one.
    ad->OnAdLoadFailed.AddListener(
        [&](const AdError&) { ad->LoadAd(); });  // retried at once, as the game does

    ad->LoadAd();
    // With a latency of 1 s, the first load fails 1 s after the call, its retry at 2 s and so on
    // up to 20 s, which makes 20 failures. A load that fills starts no retry, so it leaves a
    // single event.
    RunUntil(queue.Now() + 20);
    if (GetParam().expectedError == 0) {
        EXPECT_EQ(listener.events, std::vector<std::string>{"loaded"});
    } else {
        ASSERT_EQ(listener.errorCodes.size(), 20u) << "one failed load per 1 s latency";
        for (int code : listener.errorCodes) EXPECT_EQ(code, GetParam().expectedError);
    }
}

// The last case sets no fill and a certain load failure together: the load failure decides the
// code.
INSTANTIATE_TEST_SUITE_P(Rates, SandboxAdRateTest,
                         ::testing::Values(RateCase{1, 0, 0},
                                           RateCase{0, 0, Mediation::ERROR_NO_FILL},
                                           RateCase{1, 1, Mediation::ERROR_LOAD_FAILED},
                                           RateCase{0, 1, Mediation::ERROR_LOAD_FAILED}));

TEST_F(SandboxAdMediationTest, TheSameSeedFillsTheSameLoads) {
    // Each call builds its own queue, journal and sandbox, so two runs have nothing in common but
    // the seed.
    const auto fills = [](std::uint64_t seed) {
        SandboxConfig config;
        config.seed = seed;
        config.adMediation.interstitial.fillRate = 0.5;
        FrameQueue queue;
        Journal journal;
        SandboxServices sandbox(config, queue, journal);
        sandbox.adMediation().Init("key", "user");
        // Lets the start finish first, since loads before it would fail whatever the fill rate.
        queue.DeliverDue(1);
        // The ads are kept until the end because a dropped ad object no longer hears its
        // notifications.
        std::vector<std::unique_ptr<InterstitialAd>> ads;
        std::string outcomes;
        for (int i = 0; i < 40; ++i) {
            ads.push_back(sandbox.adMediation().CreateInterstitialAd("unit"));
            ads.back()->OnAdLoaded.AddListener([&](const AdInfo&) { outcomes += 'F'; });
            ads.back()->OnAdLoadFailed.AddListener([&](const AdError&) { outcomes += '-'; });
            ads.back()->LoadAd();
        }
        // All 40 loads were requested at time 1, and this one step delivers their outcomes, one
        // character for each.
        queue.DeliverDue(5);
        return outcomes;
    };
    const std::string first = fills(99);
    EXPECT_EQ(first, fills(99));
    // The seeds are fixed, so this comparison gives the same result on every run. The two checks
    // below make sure that a rate of one half really mixes fills and failures.
    EXPECT_NE(first, fills(100));
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(SandboxAdMediationTest, LoadsFailUntilTheStartHasSucceeded) {
    // StartMediation is left out on purpose: the load is still answered, with an error code of its
    // own, rather than dropped.
    auto ad = sandbox().adMediation().CreateInterstitialAd("unit");
    AdListener listener(*ad, queue);
    ad->LoadAd();
    RunUntil(2);
    EXPECT_EQ(listener.errorCodes, std::vector<int>{Mediation::ERROR_NOT_STARTED});
}

TEST_F(SandboxAdMediationTest, AShownInterstitialOpensPaysAndClosesAfterItsOpenTime) {
    config.adMediation.interstitial.openDuration = 4;
    config.adMediation.interstitial.clickRate = 1;
    StartMediation();
    ListenToImpressions();
    auto ad = sandbox().adMediation().CreateInterstitialAd("unit");
    AdListener listener(*ad, queue);
    ad->LoadAd();
    RunUntil(2);
    // Forgets the loaded event, so the lists below hold only what the show causes.
    listener.events.clear();
    listener.times.clear();

    ad->ShowAd();  // at 2
    EXPECT_FALSE(ad->IsAdReady()) << "the shown ad is no longer on offer";
    RunUntil(10);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"displayed", "clicked", "closed"}));
    // Shown at 2 with an open time of 4: displayed one frame later, clicked halfway at 2 + 4 / 2 =
    // 4, and closed at 2 + 4 = 6.
    EXPECT_EQ(listener.times, (std::vector<double>{2 + FRAME, 4, 6}));
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].adUnit, "unit");
    EXPECT_EQ(impressions[0].adNetwork, "sandbox");
    // A show without a placement name is reported under "Default" here, while the journal keeps
    // the null that was passed.
    EXPECT_EQ(impressions[0].placement, "Default");
    EXPECT_EQ(impressions[0].revenue, 0.012);
    EXPECT_FALSE(ad->IsAdReady()) << "a closed ad is used up; the game loads the next";
    const auto shows = journal.Find("interstitial", "ShowAd");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(shows[0].args[0].is_null()) << "no placement name";
}

// A shown ad is used up and must be loaded again; a failed show keeps the loaded ad, and a
// show without an ad fails.
TEST_F(SandboxAdMediationTest, AFailedShowKeepsTheAdAndAShowWithoutAnAdFails) {
    config.adMediation.interstitial.showFailureRate = 1;
    StartMediation();
    auto ad = sandbox().adMediation().CreateInterstitialAd("unit");
    AdListener listener(*ad, queue);

    // Nothing is loaded yet, so this fails as not ready although the show failure rate is 1:
    // readiness counts before the rate.
    ad->ShowAd("Early");
    RunUntil(1);
    ad->LoadAd();
    RunUntil(3);
    // Now an ad is loaded, so the configured rate makes this show fail instead.
    ad->ShowAd();
    RunUntil(4);
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"displayFailed", "loaded", "displayFailed"}));
    EXPECT_EQ(listener.errorCodes,
              (std::vector<int>{Mediation::ERROR_NOT_READY, Mediation::ERROR_SHOW_FAILED}));
    EXPECT_TRUE(ad->IsAdReady()) << "still loaded after the failed show";
}

TEST_F(SandboxAdMediationTest, AShownAdIsUsedUpOnceItCloses) {
    StartMediation();
    auto ad = sandbox().adMediation().CreateRewardedAd("unit");
    ad->LoadAd();
    RunUntil(2);
    ASSERT_TRUE(ad->IsAdReady());
    ad->ShowAd();
    EXPECT_FALSE(ad->IsAdReady()) << "open";
    // Far enough ahead for the ad to have closed, so the next check is about a finished ad and not
    // an open one.
    RunUntil(20);
    EXPECT_FALSE(ad->IsAdReady()) << "closed";
    ad->LoadAd();
    RunUntil(22);
    EXPECT_TRUE(ad->IsAdReady());
}

// How the reward is configured and the full sequence of events, from load to the end of the show,
// that must follow.
struct RewardCase {
    const char* name;
    bool grantsReward;
    bool rewardBeforeClose;
    std::vector<std::string> events;
};

class SandboxRewardTest : public SandboxAdMediationTest,
                          public ::testing::WithParamInterface<RewardCase> {};

TEST_P(SandboxRewardTest, TheRewardComesOnlyWhenGrantedAndInTheConfiguredOrder) {
    config.adMediation.rewarded.grantsReward = GetParam().grantsReward;
    config.adMediation.rewarded.rewardBeforeClose = GetParam().rewardBeforeClose;
    // An empty optional means the revenue is unknown, which is not the same as zero. It must stay
    // empty in both the ad info and the impression.
    config.adMediation.rewarded.revenuePerImpression = std::nullopt;
    StartMediation();
    ListenToImpressions();
    auto ad = sandbox().adMediation().CreateRewardedAd("rewarded-unit");
    AdListener listener(*ad, queue);
    ad->LoadAd();
    RunUntil(2);
    ad->ShowAd("Helper");
    RunUntil(2 + config.adMediation.rewarded.openDuration);

    EXPECT_EQ(listener.events, GetParam().events);
    // Whichever event comes last, closed or rewarded, it falls at the show time plus the open
    // time. A reward after the close therefore adds no further delay.
    EXPECT_EQ(listener.times.back(), 2 + config.adMediation.rewarded.openDuration);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].placement, "Helper");
    EXPECT_FALSE(impressions[0].revenue.has_value()) << "no revenue configured";
    EXPECT_FALSE(listener.lastInfo.revenue.has_value());
}

// NotGranted leaves rewardBeforeClose on, which shows that the order setting alone brings no
// reward.
INSTANTIATE_TEST_SUITE_P(
    Orders, SandboxRewardTest,
    ::testing::Values(
        RewardCase{"BeforeClose", true, true, {"loaded", "displayed", "rewarded", "closed"}},
        RewardCase{"AfterClose", true, false, {"loaded", "displayed", "closed", "rewarded"}},
        RewardCase{"NotGranted", false, true, {"loaded", "displayed", "closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SandboxAdMediationTest, ABannerDisplaysWhenLoadedUnlessHiddenAndAgainWhenShown) {
    StartMediation();
    ListenToImpressions();
    BannerOptions options;
    // A custom size is journalled with its width and with standard set to false. The position is
    // left at its default, which the journal shows as BottomCenter.
    options.size = BannerSize::Custom(320, 50);
    auto banner = sandbox().adMediation().CreateBannerAd("banner-unit", options);
    AdListener listener(*banner, queue);

    banner->LoadAd();
    RunUntil(2);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded", "displayed"}));
    // Hiding and showing again needs no new load, yet it counts as a second display and brings a
    // second impression.
    banner->HideAd();
    banner->ShowAd();
    RunUntil(3);
    EXPECT_EQ(listener.events.back(), "displayed");
    EXPECT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0].revenue, 0.0008);

    const auto created = journal.Find("adMediation", "CreateBannerAd");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].args[1]["width"], 320);
    EXPECT_EQ(created[0].args[1]["standard"], false);
    EXPECT_EQ(created[0].args[2], "BottomCenter");
}

TEST_F(SandboxAdMediationTest, ABannerNotShownOnLoadWaitsForShow) {
    StartMediation();
    BannerOptions options;
    // With this off, loading only makes the banner available, and the displayed event waits for
    // ShowAd.
    options.displayOnLoad = false;
    auto banner = sandbox().adMediation().CreateBannerAd("banner-unit", options);
    AdListener listener(*banner, queue);
    banner->LoadAd();
    RunUntil(2);
    EXPECT_EQ(listener.events, std::vector<std::string>{"loaded"});
    banner->ShowAd();
    RunUntil(3);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded", "displayed"}));
}

TEST_F(SandboxAdMediationTest, AnAdObjectDroppedWithNotificationsPendingHearsNothing) {
    StartMediation();
    auto ad = sandbox().adMediation().CreateRewardedAd("unit");
    ad->LoadAd();
    // The load's notification is still queued here and outlives the ad object it was meant for.
    ad.reset();
    RunUntil(3);  // the load's notification finds no ad object: nothing runs
    // An empty queue shows that the notification was taken out and not left waiting for an owner.
    EXPECT_EQ(queue.pending(), 0u);
}

// One way for the start to end: the configured failure, the app key passed in, and the resulting
// error code.
struct StartCase {
    const char* name;
    InitFailure failure;
    const char* appKey;
    int expectedError;  // 0: success
};

class SandboxMediationStartTest : public SandboxAdMediationTest,
                                  public ::testing::WithParamInterface<StartCase> {};

TEST_P(SandboxMediationStartTest, TheStartEndsAsConfigured) {
    config.adMediation.initFailure = GetParam().failure;
    Mediation& mediation = sandbox().adMediation();
    int successes = 0;
    std::vector<int> failures;
    // Both outcomes are subscribed before Init, so one reported inside the call itself would be
    // caught by the zero check that follows it.
    mediation.OnInitSuccess.AddListener([&] { ++successes; });
    mediation.OnInitFailed.AddListener(
        [&](const AdError& error) { failures.push_back(error.code); });

    mediation.Init(GetParam().appKey, "user");
    EXPECT_EQ(successes + failures.size(), 0u);
    RunUntil(0.5);
    EXPECT_EQ(successes, GetParam().expectedError == 0 ? 1 : 0);
    if (GetParam().expectedError != 0) {
        EXPECT_EQ(failures, std::vector<int>{GetParam().expectedError});
    }
    const auto inits = journal.Find("adMediation", "Init");
    ASSERT_EQ(inits.size(), 1u);
    // The call is journalled with its arguments however the start ends, even when the key is
    // empty.
    EXPECT_EQ(inits[0].args, nlohmann::ordered_json::array({GetParam().appKey, "user"}));
}

// EmptyAppKey configures no failure, so its error can come only from the key.
INSTANTIATE_TEST_SUITE_P(Starts, SandboxMediationStartTest,
                         ::testing::Values(StartCase{"Succeeds", InitFailure::None, "key", 0},
                                           StartCase{"FailsByCallback", InitFailure::Callback,
                                                     "key", Mediation::ERROR_INIT_FAILED},
                                           StartCase{"EmptyAppKey", InitFailure::None, "",
                                                     Mediation::ERROR_INVALID_APP_KEY}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Sdk
