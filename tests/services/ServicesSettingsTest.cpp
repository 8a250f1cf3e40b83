// The services' settings file: the shipped one is complete, and every fault is named with its
// value left empty.
#include <gmock/gmock.h>

#include "services/ServicesSettings.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

// Needs no world or sandbox: the settings are parsed directly and judged by their values and the
// captured errors.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { Log::SetConsole(false); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> texts;
        // Lines of other levels are dropped, so the exact checks below depend on errors alone.
        for (const Log::Line& line : log.lines())
            if (line.level == Log::Level::Error) texts.push_back(line.text);
        return texts;
    }
    Log::Capture log;
};

TEST_F(SettingsTest, TheShippedFileGivesEveryIdentifierAndToken) {
    const ServicesSettings settings = ServicesSettings::Load(ServicesSettings::DefaultFile());
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
    EXPECT_FALSE(settings.adMediation.androidAppKey.empty());
    EXPECT_FALSE(settings.adMediation.interstitialAdUnitIdAndroid.empty());
    EXPECT_FALSE(settings.attribution.appToken.empty());
    EXPECT_FALSE(settings.social.appId.empty());
    // Goes through the levels from 1 as the accessor counts them; an absent token would have size
    // 0 and fail with its level printed.
    for (int level = 1; level <= OrvaneAdjustEventTokens::LTV_LEVELS; ++level)
        EXPECT_EQ(settings.eventTokens.LevelCompleted(level).size(), 6u) << level;
}

TEST_F(SettingsTest, AMissingOrMalformedFileIsNamedAndLeavesEverythingEmpty) {
    const ServicesSettings missing = ServicesSettings::Load("/nonexistent/services.json");
    EXPECT_TRUE(missing.adMediation.androidAppKey.empty());
    const ServicesSettings broken = ServicesSettings::Parse("{ \"adMediation\": ", "broken.json");
    EXPECT_TRUE(broken.eventTokens.LEVEL_STARTED.empty());
    // ElementsAre allows exactly these two errors, so an unreadable or malformed file must not
    // also report each setting as missing. The broken text is 17 characters long, hence the fault
    // at column 18, just past its end.
    EXPECT_THAT(Errors(),
                ::testing::ElementsAre(
                    ::testing::HasSubstr("/nonexistent/services.json cannot be read"),
                    ::testing::HasSubstr("broken.json is not valid JSON (line 1, column 18: ")));
}

TEST_F(SettingsTest, EachFaultyValueIsNamedAndOnlyItFallsBack) {
    // Each entry carries a different fault: an empty text, a misspelt key, a number for a text, an
    // unknown environment and a token in capitals. The misspelt key counts twice, as an unknown
    // setting and as the missing one it should have been. Valid neighbours must survive.
    const ServicesSettings settings = ServicesSettings::Parse(R"({
        "adMediation": {"androidAppKey": "", "interstitialAdUnitIdAndroid": "unit-1",
                        "rewardAdUnit": "typo"},
        "attribution": {"appToken": 42, "environment": "live"},
        "eventTokens": {"LEVEL_STARTED": "abc123", "LEVEL_COMPLETED": "ABC123"}
    })",
                                                              "test.json");
    EXPECT_EQ(settings.adMediation.interstitialAdUnitIdAndroid, "unit-1");
    EXPECT_EQ(settings.eventTokens.LEVEL_STARTED, "abc123");
    EXPECT_TRUE(settings.eventTokens.LEVEL_COMPLETED.empty());
    // The environment has no empty value, so the unknown "live" falls back to the sandbox.
    EXPECT_EQ(settings.attribution.environment, Sdk::AttributionEnvironment::Sandbox);
    const std::vector<std::string> errors = Errors();
    // Checked one by one with Contains, because this short text leaves out many more settings,
    // whose errors are not listed here.
    for (const char* field :
         {"\"adMediation.androidAppKey\" must be a text that is not empty",
          "\"adMediation.rewardedAdUnitIdAndroid\" is missing",
          "\"adMediation.rewardAdUnit\" is not a known setting",
          "\"attribution.appToken\" must be a text", "\"attribution.environment\" must be",
          "\"social\" is missing", "\"eventTokens.LEVEL_COMPLETED\" must be six lowercase",
          "\"eventTokens.LEVEL_COMPLETED_10\" is missing"})
        EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr(field))) << field;
    // The name passed to Parse must appear in each error, so that a reader knows which file to
    // mend.
    for (const std::string& error : errors) EXPECT_THAT(error, ::testing::HasSubstr("test.json"));
}

class WiringTest : public ServicesFixture {};

TEST_F(WiringTest, NotificationsArriveAtTheStartOfTheFrameInWhichTheyFallDue) {
    sandbox().services().productAnalytics().Initialize();  // ready 2 s later
    std::vector<double> heard;
    sandbox().services().productAnalytics().OnRemoteConfigsUpdated.AddListener(
        [&] { heard.push_back(world().time().time); });
    // Seven frames end just short of the due time; the eighth, at 8 x 0.25 = 2.0 s, must deliver.
    // The exact comparison works because the frame length has no rounding error.
    RunFor(1.75);
    EXPECT_TRUE(heard.empty());
    Step();
    EXPECT_EQ(heard, std::vector<double>{2.0});

    // Due times follow the device's clock: while the game's time stands still, they still come.
    heard.clear();
    world().time().timeScale = 0.0f;
    sandbox().services().social().Init([&] { heard.push_back(world().time().time); }, nullptr);
    RunFor(5);
    // Only the count is checked, since the recorded game time stands still and says nothing about
    // when the call came.
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace Orvane::SDK
