// The balance targets and the figures they read: a targets file is read or refused naming its
// fault, each target passes inside its bounds and is missed outside them or when the play never
// got that far, and the balance figures are taken from the installs' timelines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/sim/BalanceReport.h"
#include "app/sim/BalanceTargets.h"
#include "app/sim/SvgChart.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// An empty `error` means that the file was accepted.
TEST(BalanceTargetsTest, TheShippedTargetsFileIsRead) {
    const BalanceTargets::Loaded shipped = BalanceTargets::Load(BalanceTargets::DefaultFile());
    EXPECT_EQ(shipped.error, "");
    EXPECT_GT(shipped.hours, 0);
    EXPECT_FALSE(shipped.targets.empty());
}

// Each case breaks one rule of the targets file, and `fault` is the part of the message that names
// it. A list entry is named by its index, as in targets[0].
TEST(BalanceTargetsTest, AFaultyTargetsFileIsRefusedNamingItsFault) {
    TempFolder temp("farm-targets");
    // A valid list, so that the cases about "hours" can fail on nothing but the hours.
    const std::string one = R"([{"name": "n", "figure": "balance.x", "min": 1}])";
    struct Case {
        std::string text;
        std::string fault;
    } cases[] = {
        {"not json", "is not a JSON object"},
        {R"({"targets": []})", R"(needs a "targets" list)"},
        {R"({"hours": 0, "targets": )" + one + "}", R"("hours" must be above 0)"},
        {R"({"hours": "5", "targets": )" + one + "}", R"("hours" must be above 0)"},
        {R"({"targets": [{"figure": "balance.x", "min": 1}]})", R"(targets[0] needs a "name")"},
        {R"({"targets": [{"name": "n", "min": 1}]})", R"(targets[0] needs a "figure")"},
        {R"({"targets": [{"name": "n", "figure": "f"}]})", R"(needs "min", "max" or both)"},
        {R"({"targets": [{"name": "n", "figure": "f", "min": "4"}]})", R"("min" must be a number)"},
        {R"({"targets": [{"name": "n", "figure": "f", "min": 5, "max": 4}]})",
         R"(has its "min" above its "max")"},
    };
    // The cases take turns in one file, which is closed again before `Load` opens it. A refusal
    // has to name the file as well as the fault and leave no targets behind, so a caller cannot go
    // on with half a list.
    for (const Case& c : cases) {
        std::ofstream(temp / "targets.json") << c.text;
        const BalanceTargets::Loaded loaded = BalanceTargets::Load(temp / "targets.json");
        EXPECT_NE(loaded.error.find(c.fault), std::string::npos) << c.text << ": " << loaded.error;
        EXPECT_NE(loaded.error.find("targets.json"), std::string::npos) << loaded.error;
        EXPECT_TRUE(loaded.targets.empty()) << c.text;
    }
    // A file that is not there gets its own message, apart from that for a file whose text is no
    // JSON.
    EXPECT_NE(BalanceTargets::Load(temp / "none.json").error.find("cannot be read"),
              std::string::npos);
}

// A figure is looked up by its dotted path. Null, a missing key and a value that is no number
// count alike as not reached, and that is a miss even where the bound is as low as 0.
TEST(BalanceTargetsTest, ATargetPassesWithinItsBoundsAndIsMissedOutsideOrWhenNeverReached) {
    const Json figures{{"balance", {{"wait", 5}, {"last", nullptr}}}};
    // A target is its name, its figure, its lower and its upper bound; `std::nullopt` leaves a
    // side open. Bounds are inclusive: a wait of 5 passes "at least 5".
    struct Case {
        BalanceTargets::Target target;
        bool pass;
        const char* line;
    } cases[] = {
        {{"at least", "balance.wait", 5, std::nullopt},
         true,
         "at least: balance.wait is 5, wanted at least 5"},
        {{"at most", "balance.wait", std::nullopt, 4},
         false,
         "at most: balance.wait is 5, wanted at most 4"},
        {{"between", "balance.wait", 1, 10},
         true,
         "between: balance.wait is 5, wanted from 1 to 10"},
        {{"above", "balance.wait", 6, 10}, false, "above: balance.wait is 5, wanted from 6 to 10"},
        {{"never", "balance.last", 0, std::nullopt},
         false,
         "never: balance.last is not reached in the played time, wanted at least 0"},
        {{"unknown", "balance.none", 0, std::nullopt},
         false,
         "unknown: balance.none is not reached in the played time, wanted at least 0"},
        {{"not a number", "balance", 0, std::nullopt},
         false,
         "not a number: balance is not reached in the played time, wanted at least 0"},
    };
    for (const Case& c : cases) {
        // Checked one at a time, so the outcome at index 0 belongs to this case's target.
        const Json outcome = BalanceTargets::Check({c.target}, figures)[0];
        EXPECT_EQ(outcome["pass"].get<bool>(), c.pass) << c.target.name;
        EXPECT_EQ(BalanceTargets::OutcomeLine(outcome), c.line);
    }
}

// An install of 3 game hours that opens its areas at `areaSeconds` (level 2, 3, ... in turn)
// of a farm of `areas` pay-in areas, hires its workers at the given minutes, watches
// `rewardedPerHour` rewarded ads an hour and holds `money` while the cheapest closed area
// costs `cheapest` (until every area is open).
Json Install(int areas, const std::vector<int>& areaSeconds, const std::vector<int>& hires,
             const std::vector<int>& rewardedPerHour, int money, int cheapest) {
    Json timeline = Json::object();
    Json reached = Json::object();
    // Play starts at level 1, so the first area opened, at index 0, is the step into level 2.
    for (std::size_t i = 0; i < areaSeconds.size(); ++i)
        reached[std::to_string(i + 2)] = areaSeconds[i];
    // Also guards `areaSeconds.back()` below: with at least one area to open, the list cannot be
    // empty when this is true.
    const bool allOpen = static_cast<int>(areaSeconds.size()) == areas;
    // One sample a minute with both ends included, 181 in all. The first `push_back` on a key that
    // is not there yet turns its null into an array.
    for (int minute = 0; minute <= 180; ++minute) {
        int workers = 0;
        for (int at : hires) workers += minute >= at ? 1 : 0;
        // A running total, not a rate: the hours before count in full and the current one by its
        // minutes. With 10 and then 6 an hour, minute 90 gives 10 + 6 * 30 / 60 = 13. Multiplying
        // before the integer division matters, as 30 / 60 alone would be 0.
        int rewarded = 0;
        for (int hour = 0; hour < 3; ++hour)
            rewarded += rewardedPerHour[static_cast<std::size_t>(hour)] *
                        std::clamp(minute - 60 * hour, 0, 60) / 60;
        // A last area at 6000 s counts as open from the sample at minute 100 on, and the cheapest
        // closed price is 0 from there.
        const bool open = allOpen && minute * 60 >= areaSeconds.back();
        timeline["minute"].push_back(minute);
        timeline["money"].push_back(money);
        timeline["cheapestClosed"].push_back(open ? 0 : cheapest);
        timeline["workers"].push_back(workers);
        timeline["rewarded"].push_back(rewarded);
        for (const char* metric : {"level", "areas", "upgrades", "interstitials", "revenue"})
            timeline[metric].push_back(0);
    }
    return Json{{"areaCount", areas},
                {"temper", {{"stick", 1.0}, {"watchChance", 1.0}, {"closesDialogs", true}}},
                {"timeline", timeline},
                {"levelReached", reached},
                {"sessions", {{{"seconds", 10800}, {"interstitials", 0}, {"rewarded", 0}}}},
                {"valueReports", Json::array()},
                {"warnings", 0},
                {"errors", 0},
                {"errorLines", Json::array()}};
}

// The three installs differ in one thing at a time, so that the middle value of each figure can be
// read off the table below.
TEST(BalanceTargetsTest, TheBalanceFiguresAreTakenFromTheInstallsTimelines) {
    SimOptions options;
    options.players = 3;
    options.hours = 3;
    // Four areas: the first chain's two 5 s apart, the last at 100, 130 and 170 minutes,
    // 60, 90 and 30 s after the one before. The third worker at 90, 120 and never.
    const std::vector<Json> results{
        Install(4, {5, 10, 5940, 6000}, {10, 50, 90}, {10, 6, 8}, 50, 10),
        Install(4, {5, 10, 7710, 7800}, {10, 50, 120}, {10, 4, 2}, 40, 10),
        Install(4, {5, 10, 10170, 10200}, {10, 50}, {10, 5, 6}, 10, 10)};
    const Json b = BalanceReport::Figures(options, results, 0)["balance"];
    // The middle one of 100, 130 and 170 minutes.
    EXPECT_DOUBLE_EQ(b["lastAreaMinutes"].get<double>(), 130.0);
    // The latest install is done at 10200 s, minute 170, which is within the 180 minutes, so the
    // share is 3 of 3.
    EXPECT_DOUBLE_EQ(b["allAreasWithin3Hours"].get<double>(), 1.0);
    // The first chain's step into level 3 does not count.
    EXPECT_EQ(b["levelStepSeconds"][0]["seconds"].get<double>(), 5.0);
    // The steps into the last level take 60, 90 and 30 s, with 60 in the middle. The 5 s step
    // would be shorter, but it is listed above without being counted here.
    EXPECT_DOUBLE_EQ(b["shortestLevelStepSeconds"].get<double>(), 60.0);
    // Two installs hold more than three times the price until their last area opens (minute
    // 100 and 130); the third never does.
    EXPECT_DOUBLE_EQ(b["longestRichMinutes"].get<double>(), 100.0);
    // The medians hour by hour: 10, 10, 10 gives 10; 6, 4, 5 gives 5; 8, 2, 6 gives 6. The running
    // totals have to be turned back into amounts per hour for this.
    EXPECT_EQ(b["rewardedByHour"].dump(), "[10.0,5.0,6.0]");
    EXPECT_DOUBLE_EQ(b["fewestRewardedInAnHour"].get<double>(), 5.0);
    // The median of 90, 120 and never is 120.
    EXPECT_DOUBLE_EQ(b["thirdWorkerMinutes"].get<double>(), 120.0);
    // Both installs that hire a third worker do so 10 minutes before their last area: 100 - 90 and
    // 130 - 120.
    EXPECT_DOUBLE_EQ(b["thirdWorkerAheadOfLastAreaMinutes"].get<double>(), 10.0);

    // Most installs never open the last area: the median is not reached.
    const std::vector<Json> unfinished{Install(3, {60, 120}, {}, {1, 1, 1}, 0, 5),
                                       Install(3, {60, 120}, {}, {1, 1, 1}, 0, 5),
                                       Install(3, {60, 120, 180}, {}, {1, 1, 1}, 0, 5)};
    // Two of the three installs stop at two areas out of three and nobody hires, so these medians
    // are null rather than a number from the installs that got there. The share still is a number,
    // 1 of 3.
    const Json s = BalanceReport::Figures(options, unfinished, 0)["balance"];
    EXPECT_TRUE(s["lastAreaMinutes"].is_null()) << s.dump();
    EXPECT_TRUE(s["thirdWorkerMinutes"].is_null());
    EXPECT_TRUE(s["thirdWorkerAheadOfLastAreaMinutes"].is_null());
    EXPECT_NEAR(s["allAreasWithin3Hours"].get<double>(), 1.0 / 3, 1e-9);
}

TEST(BalanceTargetsTest, TheReportOpensWithTheTargetsAndTheirOutcome) {
    SimOptions options;
    options.players = 1;
    options.hours = 3;
    // One install that opens its second and last area at minute 2, far earlier than the three
    // hours played.
    const std::string page = BalanceReport::Html(
        BalanceReport::Figures(options, {Install(2, {60, 120}, {}, {0, 0, 0}, 0, 5)}, 0));
    const std::size_t targets = page.find("<h2>Balance targets:");
    ASSERT_NE(targets, std::string::npos);
    EXPECT_LT(targets, page.find("<svg"));
    EXPECT_NE(page.find("FAIL"), std::string::npos) << "no rewarded ads: a target fails";
}

// Whole numbers keep all their digits, where a stream's default format would turn 1234567 into
// 1.23457e+06. Fractions are rounded to four significant digits without trailing zeros:
// 0.000012346 becomes 0.00001235 and 2.5 stays 2.5.
TEST(SvgChartTest, NumbersAreWrittenPlainNeverInExponentForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, "0"},          {150000, "150,000"},    {1234567, "1,234,567"},
                 {1000, "1,000"},   {999.4, "999.4"},       {12.345, "12.35"},
                 {-2500, "-2,500"}, {0.0123, "0.0123"},     {0.000012346, "0.00001235"},
                 {3, "3"},          {1e9, "1,000,000,000"}, {2.5, "2.5"}};
    for (const Case& c : cases) EXPECT_EQ(SvgChart::Number(c.value), c.text) << c.value;
}

TEST(SvgChartTest, AChartOfOneCategoryIsWrittenAsItsNumbers) {
    // The values of a category follow the order of the series names, so 12.5 belongs to the
    // interstitials and 3 to the rewarded ads.
    const std::string one = SvgChart::Bars("Ads per session", "ads", {"interstitials", "rewarded"},
                                           {"#000", "#111"}, {{"1", {12.5, 3}}});
    EXPECT_EQ(one.find("<svg"), std::string::npos);
    EXPECT_NE(one.find("Ads per session:</b> interstitials 12.5, rewarded 3"), std::string::npos)
        << one;
    // From two categories on there is something to compare, and the bars are drawn.
    const std::string two = SvgChart::Bars("Ads per session", "ads", {"interstitials"}, {"#000"},
                                           {{"1", {1}}, {"2", {2}}});
    EXPECT_NE(two.find("<svg"), std::string::npos);
}

// The same band is drawn twice, and the last argument alone differs. Values of 1 and 2 are close
// enough together for the plain axis to put ticks at halves, which mean nothing for a level.
TEST(SvgChartTest, ACountsAxisTicksOnlyAtWholeNumbers) {
    const SvgChart::Band levels{"level", "#000", {}, {1, 2}, {}};
    const std::string whole = SvgChart::Bands("Level", "minutes", "level", {0, 1}, {levels}, true);
    const std::string plain = SvgChart::Bands("Level", "minutes", "level", {0, 1}, {levels});
    EXPECT_NE(plain.find(">1.5</text>"), std::string::npos) << "the plain axis halves";
    EXPECT_EQ(whole.find(">1.5</text>"), std::string::npos);
    EXPECT_EQ(whole.find(">0.5</text>"), std::string::npos);
    EXPECT_NE(whole.find(">2</text>"), std::string::npos);
}

}  // namespace
