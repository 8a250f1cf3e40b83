// The balance report's figures from the installs' results: percentiles over installs, the
// game time to each level, and the value reports read from the journal as the attribution
// service received them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim/BalanceReport.h"
#include "app/sim/FarmCounts.h"
#include "app/sim/SimCommand.h"
#include "sdk/journal/Journal.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// One install's result with a flat wallet of `money` and level 2 reached at `levelSecond`,
// over two sessions: 2 interstitials in the first, a tenth of the money in the second.
Json Result(int money, int levelSecond) {
    // Two samples stand for the whole game, at minutes 0 and 1, so index 1 of a series is its
    // value at the end of play.
    Json timeline = Json::object();
    timeline["minute"] = {0, 1};
    for (const char* metric :
         {"money", "level", "areas", "workers", "upgrades", "interstitials", "rewarded", "revenue"})
        timeline[metric] = {0, 0};
    // Replaces the zeros that the loop has just written, so it has to come after it.
    timeline["money"] = {0, money};
    // A negative `levelSecond` marks an install that never leaves level 1: it gets no "2" key and
    // no value report.
    timeline["level"] = {1, levelSecond >= 0 ? 2 : 1};
    Json reached = Json::object();
    if (levelSecond >= 0) reached["2"] = levelSecond;
    // The values are strings, and the completion time has a decimal comma: the figures have to
    // read "125,5" as 125.5.
    Json report{{"level_name", "Level_1"},
                {"interstitial_count", "3"},
                {"rewarded_count", "1"},
                {"completion_time", "125,5"},
                {"total_revenue", "0.0123"}};
    // The second session shows `money` / 10 interstitials, so wallets of 10 to 50 give 1 to 5
    // there and 3 to 7 over both sessions.
    return Json{{"temper", {{"stick", 1.0}, {"watchChance", 1.0}, {"closesDialogs", true}}},
                {"timeline", timeline},
                {"levelReached", reached},
                {"sessions",
                 {{{"seconds", 60}, {"interstitials", 2}, {"rewarded", 1}},
                  {{"seconds", 60}, {"interstitials", money / 10}, {"rewarded", 0}}}},
                {"valueReports", levelSecond >= 0 ? Json{report} : Json::array()},
                {"warnings", 0},
                {"errors", 0},
                {"errorLines", Json::array()}};
}

TEST(BalanceReportTest, FiguresAreTakenOverTheInstalls) {
    SimOptions options;
    options.players = 5;
    options.hours = 0.5;
    std::vector<Json> results{Result(10, 60), Result(20, 120), Result(30, 180), Result(40, 240),
                              Result(50, -1)};
    Json f = BalanceReport::Figures(options, results, 1);
    EXPECT_EQ(f["run"]["failed"], 1);
    EXPECT_EQ(f["timeline"]["money"]["p50"][1], 30.0);
    // A percentile lies between its neighbours by rank: of five wallets p10 is at 0.1 * 4 = 0.4,
    // thus 10 + 0.4 * 10 = 14, and p90 at 3.6, thus 40 + 0.6 * 10 = 46.
    EXPECT_DOUBLE_EQ(f["timeline"]["money"]["p10"][1].get<double>(), 14.0);
    EXPECT_DOUBLE_EQ(f["timeline"]["money"]["p90"][1].get<double>(), 46.0);
    ASSERT_EQ(f["levels"].size(), 1u);
    // Level 2 is reached after 1, 2, 3 and 4 minutes, so the median is 2.5. The fifth install is
    // left out of the minutes rather than counted as a zero.
    EXPECT_EQ(f["levels"][0]["reached"], 4);
    EXPECT_DOUBLE_EQ(f["levels"][0]["minutes"]["p50"].get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(f["levels"][0]["minutes"]["max"].get<double>(), 4.0);
    // 3 to 7 interstitials in half an hour.
    EXPECT_DOUBLE_EQ(f["ads"]["interstitialsPerHour"]["mean"].get<double>(), 10.0);
    // Totals of 3 to 7 over 0.5 hours are 6, 8, 10, 12 and 14 an hour: p10 is 6 + 0.4 * 2 = 6.8
    // and p90 is 12 + 0.6 * 2 = 13.2.
    EXPECT_DOUBLE_EQ(f["ads"]["interstitialsPerHour"]["p10"].get<double>(), 6.8);
    EXPECT_DOUBLE_EQ(f["ads"]["interstitialsPerHour"]["p90"].get<double>(), 13.2);
    const Json& bySession = f["ads"]["bySession"];
    ASSERT_EQ(bySession.size(), 2u);
    EXPECT_EQ(bySession[0]["session"], 1) << "sessions count from 1";
    EXPECT_DOUBLE_EQ(bySession[0]["interstitials"].get<double>(), 2.0);
    EXPECT_EQ(bySession[1]["session"], 2);
    EXPECT_DOUBLE_EQ(bySession[1]["interstitials"].get<double>(), 3.0);
    const Json& level1 = f["valueReports"][0];
    EXPECT_EQ(level1["reports"], 4);
    EXPECT_DOUBLE_EQ(level1["completion_time"]["p50"].get<double>(), 125.5);
    EXPECT_DOUBLE_EQ(level1["total_revenue"]["p50"].get<double>(), 0.0123);
    // A level without a report still has its entry, with a count of 0.
    EXPECT_EQ(f["valueReports"][1]["reports"], 0);
    std::string csv = BalanceReport::Csv(f);
    // The CSV names a figure by its path through the JSON, with list indices in brackets.
    EXPECT_NE(csv.find("timeline.money.p50[1],30.0\n"), std::string::npos);
    EXPECT_NE(csv.find("levels[0].minutes.p50,2.5\n"), std::string::npos);
}

// The installs that left a result are reported; one that did not fails the run.
TEST(BalanceReportTest, AnInstallThatDidNotFinishFailsTheRunAfterTheOthersAreReported) {
    TempFolder temp("farm-report");
    SimOptions options;
    options.players = 2;
    options.hours = 0.5;
    options.out = temp.path();
    fs::create_directories(options.InstallFolder(0));
    // The unnamed stream closes at the end of the statement, so the result is on disk before
    // `Report` looks for it.
    std::ofstream(options.InstallFolder(0) / "result.json") << Result(10, 60).dump();
    SimPool::Outcome outcome;
    outcome.failed = {1};
    std::ostringstream out, err;
    EXPECT_EQ(SimCommand::Report(options, outcome, out, err), SimCommand::FAILED);
    EXPECT_NE(err.str().find("Install 1 did not finish"), std::string::npos) << err.str();
    std::ifstream report(temp / "report.json");
    EXPECT_EQ(Json::parse(report, nullptr, false)["run"]["failed"], 1);

    // The same output folder is reported again, now with both results present and an empty
    // outcome, so the run turns from FAILED to OK.
    fs::create_directories(options.InstallFolder(1));
    std::ofstream(options.InstallFolder(1) / "result.json") << Result(20, 60).dump();
    err.str("");
    EXPECT_EQ(SimCommand::Report(options, {}, out, err), SimCommand::OK) << err.str();
}

// Of the three records one counts: the first has no totals, and the third has a count but went to
// another service.
TEST(BalanceReportTest, ValueReportsAreTheAttributionEventsThatCarryTheTotals) {
    Sdk::Journal journal;
    auto pairs = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        Json out = Json::array();
        for (auto [k, v] : list) out.push_back(Json::array({k, v}));
        return out;
    };
    journal.Record(1, "attribution", "TrackEvent",
                   Json::array({"tok1", "cb", "dedup",
                                pairs({{"name", "level_started"}, {"level_name", "Level_1"}})}));
    journal.Record(2, "attribution", "TrackEvent",
                   Json::array({"tok2", "cb", "dedup",
                                pairs({{"name", "level_completed"},
                                       {"level_name", "Level_1"},
                                       {"interstitial_count", "7"},
                                       {"rewarded_count", "2"},
                                       {"completion_time", "125.5"},
                                       {"total_revenue", "0.0123"}})}));
    journal.Record(3, "productAnalytics", "AddProgressionEvent",
                   Json::array({"Complete", "Level_1", "ads_interstitial", 7}));
    std::vector<Json> reports = ValueReports(journal);
    ASSERT_EQ(reports.size(), 1u);
    // The event's "name" is dropped, the values stay the strings that were sent, and the ordered
    // JSON keeps the order of the keys, which this comparison of the dumped text relies on.
    EXPECT_EQ(reports[0].dump(),
              R"({"level_name":"Level_1","interstitial_count":"7","rewarded_count":"2",)"
              R"("completion_time":"125.5","total_revenue":"0.0123"})");
}

// Ids are found at different depths, such as the one inside "gate", while the outer "id" of 7 is
// passed over because it is not a string. Text that does not parse gives an empty list.
TEST(BalanceReportTest, AreaKeysAreTheFarmFilesIdsButTheStartArea) {
    EXPECT_EQ(AreaIds(R"({"areas":[{"id":"Start","price":0},{"id":"Barn","price":50},)"
                      R"({"gate":{"id":"Field2"}}],"id":7})"),
              (std::vector<std::string>{"Barn", "Field2"}));
    EXPECT_TRUE(AreaIds("not a farm file").empty());
    // The list is found under another key than "areas", and an area without a price is read as
    // costing 0.
    std::vector<AreaEntry> areas = Areas(R"({"a":[{"id":"Barn","price":50},{"id":"Pond"}]})");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].price, 50);
    EXPECT_EQ(areas[1].price, 0);
    // A hostile file nested deeper than any farm is read without running the stack out.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(Areas(deep).empty());
}

}  // namespace
