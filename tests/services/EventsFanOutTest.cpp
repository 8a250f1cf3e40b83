// Level and ad reports as the analytics and attribution services receive them: which pairs
// reach which service, the tokens, the partner parameters in their order, the callback and
// deduplication ids, and numbers in the player's culture.
#include <gmock/gmock.h>

#include <regex>

#include "engine/text/Culture.h"
#include "services/OrvaneSDKEventsManager.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

using ::testing::ElementsAre;
using Json = nlohmann::ordered_json;

// Partner parameters as the journal writes them: a list of [key, value] pairs.
Json Pairs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    // Built by hand because nlohmann json reads a braced list of pairs that each begin with a
    // string as an object. `{{"name", "x"}}` would become {"name": "x"}, not [["name", "x"]], and
    // the comparison with the journal would fail.
    Json list = Json::array();
    for (const auto& [key, value] : pairs) list.push_back(Json::array({key, value}));
    return list;
}

// Takes lower-case version 4 UUIDs only: the third group starts with 4 and the fourth with 8, 9, a
// or b. It has no anchors because regex_match already demands that the whole text fits.
constexpr const char* UUID = "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";

// Tests send through the manager and then read the journal. An attribution entry holds the token
// at 0, the callback id at 1, the deduplication id at 2 and the partner parameters at 3. A
// progression entry holds the status, the level and, for a value report, the kind and its value as
// text.
class EventsFanOutTest : public ServicesFixture {
protected:
    // The scene's events manager with its attribution sender.
    OrvaneSDKEventsManager& MakeEvents() {
        OrvaneSDKEventsManager* made = nullptr;
        Build([&] {
            GameObject& object = world().CreateObject("Events");
            made = &object.AddComponent<OrvaneSDKEventsManager>();
            // The sender is wired by hand. A manager without one still reports to analytics but
            // skips attribution, as the last test shows.
            made->adjustEvents = object.AddComponent<OrvaneAdjustEvents>();
        });
        return *made;
    }
    // Reads the journal anew at each call and returns a copy, so a result kept in a variable does
    // not see later events.
    std::vector<Sdk::Journal::Entry> Attribution() { return Calls("attribution", "TrackEvent"); }
    std::vector<Sdk::Journal::Entry> Progression() {
        return Calls("productAnalytics", "AddProgressionEvent");
    }
};

// Restores the culture of the run when the test ends.
struct CultureGuard {
    // Initialised before the constructor's body runs, so it holds the old culture and not the new
    // one. The culture is shared by the whole run, and the destructor puts it back even when an
    // ASSERT leaves the test early.
    Culture saved = Culture::Current();
    explicit CultureGuard(Culture culture) { Culture::SetCurrent(culture); }
    ~CultureGuard() { Culture::SetCurrent(saved); }
};

struct AdPair {
    Sdk::AdAction action;
    Sdk::AdType type;
    const char* token;  // of the attribution event, or empty for none
};

class AdEventFanOutTest : public EventsFanOutTest, public ::testing::WithParamInterface<AdPair> {};

TEST_P(AdEventFanOutTest, EveryAdEventReachesAnalyticsAndOnlyClicksReachAttribution) {
    MakeEvents().SendAdEvents(GetParam().action, GetParam().type, "sandbox", "Helper", 0);
    auto analytics = Calls("productAnalytics", "AddAdEvent");
    ASSERT_EQ(analytics.size(), 1u);
    // Analytics gets the duration as the number 0, while the attribution parameters below carry it
    // as the text "0".
    EXPECT_EQ(analytics[0].args, (Json{Sdk::Name(GetParam().action), Sdk::Name(GetParam().type),
                                       "sandbox", "Helper", 0}));
    EXPECT_TRUE(log.Contains(std::string("OrvaneSDK Sending GameAnalytics ad event: ") +
                             Sdk::Name(GetParam().action) + " " + Sdk::Name(GetParam().type) +
                             " sandbox Helper 0"));
    auto attribution = Attribution();
    // Tests the first character: an empty token ends in its terminator at once, which means that
    // no attribution event is expected and the checks below do not apply.
    if (!*GetParam().token) {
        EXPECT_TRUE(attribution.empty());
        return;
    }
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].args[0], GetParam().token);
    EXPECT_TRUE(attribution[0].args[2].is_null()) << "an ad event is not deduplicated";
    // The provider "sandbox" fills both "name" and "ad_provider". In a level event "name" holds
    // the name of the event instead.
    EXPECT_EQ(attribution[0].args[3], Pairs({{"name", "sandbox"},
                                             {"ad_provider", "sandbox"},
                                             {"ad_reason", "Helper"},
                                             {"duration", "0"}}));
}

// A clicked banner has no token, so the action alone does not decide whether attribution is told.
// The last three pairs cover the other actions.
INSTANTIATE_TEST_SUITE_P(
    Pairs, AdEventFanOutTest,
    ::testing::Values(AdPair{Sdk::AdAction::Clicked, Sdk::AdType::Interstitial, "tkintc"},
                      AdPair{Sdk::AdAction::Clicked, Sdk::AdType::RewardedVideo, "tkrewc"},
                      AdPair{Sdk::AdAction::Clicked, Sdk::AdType::Banner, ""},
                      AdPair{Sdk::AdAction::Show, Sdk::AdType::Interstitial, ""},
                      AdPair{Sdk::AdAction::Loaded, Sdk::AdType::RewardedVideo, ""},
                      AdPair{Sdk::AdAction::RewardReceived, Sdk::AdType::RewardedVideo, ""}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names and wants each one
        // unique, so the action and the type are joined without a separator.
        return std::string(Sdk::Name(info.param.action)) + Sdk::Name(info.param.type);
    });

TEST_F(EventsFanOutTest, AValueReportSendsFourAnalyticsEventsAndOneAttributionEventInOrder) {
    // The rewarded count (2) comes before the interstitial count (7) in the call, but the reports
    // list interstitials first. The different numbers would expose a swap. Whole floats are
    // written without decimals: 2.0f gives "2".
    MakeEvents().SendLevelCompleteLtvEvent("Level_3", "tkl003", 125.5f, 2.0f, 7.0f, 0.0123);
    std::vector<Json> progression;
    for (const auto& entry : Progression()) progression.push_back(entry.args);
    EXPECT_THAT(progression, ElementsAre(Json{"Complete", "Level_3", "ads_interstitial", "7"},
                                         Json{"Complete", "Level_3", "ads_rewarded", "2"},
                                         Json{"Complete", "Level_3", "completion_time", "125.5"},
                                         Json{"Complete", "Level_3", "revenue", "0.0123"}));
    auto attribution = Attribution();
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].args[0], "tkl003");
    // Compared as a list, so the order of the parameters counts as well as their values.
    EXPECT_EQ(attribution[0].args[3], Pairs({{"name", "level_completed"},
                                             {"level_name", "Level_3"},
                                             {"interstitial_count", "7"},
                                             {"rewarded_count", "2"},
                                             {"completion_time", "125.5"},
                                             {"total_revenue", "0.0123"}}));
}

TEST_F(EventsFanOutTest, NumbersFollowACultureThatWritesDecimalsWithAComma) {
    // Has to stand before the report, since the numbers become text while it is being sent.
    CultureGuard comma(Culture{','});
    MakeEvents().SendLevelCompleteLtvEvent("Level_3", "tkl003", 125.5f, 2.0f, 7.0f, 0.0123);
    EXPECT_EQ(Progression()[2].args[3], "125,5");
    // Index 4 is the fifth pair, the completion time, and index 5 is the revenue; the order is the
    // one the previous test fixes.
    EXPECT_EQ(Attribution()[0].args[3][4], Json::array({"completion_time", "125,5"}));
    EXPECT_EQ(Attribution()[0].args[3][5], Json::array({"total_revenue", "0,0123"}));
}

TEST_F(EventsFanOutTest, LevelEventsCarryFreshCallbackIdsAndDeduplicationIds) {
    OrvaneSDKEventsManager& events = MakeEvents();
    // The same call twice: with equal input, any difference between the two events must come from
    // ids made anew for each.
    events.SendLevelStartEvents("Level_1");
    events.SendLevelStartEvents("Level_1");
    events.SendLevelCompleteEvents("Level_1");

    auto attribution = Attribution();
    ASSERT_EQ(attribution.size(), 3u);
    EXPECT_EQ(attribution[0].args[0], "tklvst");
    EXPECT_EQ(attribution[2].args[0], "tklvco");
    EXPECT_EQ(attribution[2].args[3],
              Pairs({{"name", "level_completed"}, {"level_name", "Level_1"}}));
    for (const auto& event : attribution) {
        const std::string callbackId = event.args[1];
        EXPECT_TRUE(std::regex_match(callbackId, std::regex(UUID))) << callbackId;
        // The first partner parameter is the name pair, and [1] is its value, such as
        // "level_completed".
        const std::string name = event.args[3][0][1];
        std::string pattern = name;
        // Builds name, digits and callback id, as in "level_completed_", some digits, "_" and the
        // UUID. Neither the names nor the UUID contain characters that are special in a regex
        // here, so nothing is escaped.
        pattern += "_[0-9]+_";
        pattern += callbackId;
        EXPECT_TRUE(std::regex_match(event.args[2].get<std::string>(), std::regex(pattern)))
            << event.args[2];
    }
    EXPECT_NE(attribution[0].args[1], attribution[1].args[1]);
    // The digits may be equal for two events sent close together; the callback id at the end is
    // what keeps the deduplication ids apart.
    EXPECT_NE(attribution[0].args[2], attribution[1].args[2]) << "same second, other callback id";
    std::vector<Json> progression;
    for (const auto& entry : Progression()) progression.push_back(entry.args);
    EXPECT_THAT(progression, ElementsAre(Json{"Start", "Level_1"}, Json{"Start", "Level_1"},
                                         Json{"Complete", "Level_1"}));
}

TEST_F(EventsFanOutTest, TheTwoSwitchesAreIndependentAndAFailureNeverReachesAttribution) {
    OrvaneSDKEventsManager& events = MakeEvents();
    events.sendGameAnalyticsEvents = false;
    events.SendLevelStartEvents("Level_2");
    events.SendLevelFailEvents("Level_2");
    EXPECT_TRUE(Progression().empty());
    // The one event is the start. It passes although analytics is switched off, while the failure
    // sends nothing to attribution.
    EXPECT_EQ(Attribution().size(), 1u);

    events.sendGameAnalyticsEvents = true;
    events.SendLevelFailEvents("Level_2");
    // One entry and not three: reports made while the switch was off are dropped, not kept for
    // later.
    ASSERT_EQ(Progression().size(), 1u);
    EXPECT_EQ(Progression()[0].args, (Json{"Fail", "Level_2"}));
    EXPECT_EQ(Attribution().size(), 1u);
}

TEST_F(EventsFanOutTest, AnUnsetTokenLeavesTheAttributionEventUnsentWithAWarning) {
    // Works on a copy of the test settings with one token emptied, set as current before the
    // report looks the token up.
    ServicesSettings settings = TestSettings();
    settings.eventTokens.LEVEL_STARTED = "";
    ServicesSettings::SetCurrent(settings);
    MakeEvents().SendLevelStartEvents("Level_1");
    EXPECT_TRUE(Attribution().empty());
    // The missing token stops only the attribution half; analytics still gets its event.
    EXPECT_EQ(Progression().size(), 1u);
    EXPECT_TRUE(log.Contains("OrvaneSDK Attribution event \"level_started\" not sent"));
}

TEST_F(EventsFanOutTest, TheFirstUseMakesASurvivingManagerThatALaterSceneCopyYieldsTo) {
    sandbox();
    Load(FARM);
    // The farm has no manager, so the first Instance call makes one under its own object name. The
    // next call must give the same address.
    OrvaneSDKEventsManager& made = OrvaneSDKEventsManager::Instance();
    EXPECT_EQ(made.gameObject().name, "EventsManager");
    EXPECT_EQ(&OrvaneSDKEventsManager::Instance(), &made);
    made.SendLevelStartEvents("Level_1");  // no attribution sender: that half is skipped
    EXPECT_EQ(Progression().size(), 1u);
    EXPECT_TRUE(Attribution().empty());

    // The copy gets another object name, so that Find can tell whether it is gone while the first
    // manager lives on.
    sceneBuilders[MEADOW] = [](World& world) {
        world.CreateObject("SceneEvents").AddComponent<OrvaneSDKEventsManager>();
    };
    Load(MEADOW);
    // Gives the copy a frame to remove itself before the scene is searched.
    Step();
    EXPECT_EQ(&OrvaneSDKEventsManager::Instance(), &made) << "it survived the load";
    EXPECT_EQ(world().Find("SceneEvents"), nullptr) << "the copy destroyed itself";
}

}  // namespace
}  // namespace Orvane::SDK
