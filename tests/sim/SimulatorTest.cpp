// The simulator as a game maker at the command line sees it: `farm sim` plays the installs in
// child processes of the game's own program and leaves the same report for the same seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/sim/SimOptions.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game's program with the arguments; returns its exit code.
int Farm(const std::string& arguments) {
    return RunCommand(Quoted(FARM_EXECUTABLE) + " " + arguments).code;
}

nlohmann::json Report(const fs::path& folder) {
    return nlohmann::json::parse(Read(folder / "report.json"));
}

class SimulatorTest : public ::testing::Test {
protected:
    TempFolder temp{"farm-sim"};
    std::string Sim(const std::string& name, const std::string& options,
                    const std::string& hours = "0.1") {
        fs::path out = temp / name;
        EXPECT_EQ(
            Farm("sim --players 4 --hours " + hours + " --out " + out.string() + " " + options), 0);
        return out.string();
    }
};

TEST_F(SimulatorTest, TheSameSeedGivesTheSameReportToTheByteAndAnotherSeedAnotherOne) {
    fs::path a = Sim("a", "--seed 7 --sessions 2"), b = Sim("b", "--seed 7 --sessions 2"),
             c = Sim("c", "--seed 8 --sessions 2");
    for (const char* file : {"report.json", "report.csv", "report.html"}) {
        ASSERT_FALSE(Read(a / file).empty()) << file;
        EXPECT_EQ(Read(a / file), Read(b / file)) << file;
    }
    EXPECT_NE(Report(a)["tempers"], Report(c)["tempers"]);
}

TEST_F(SimulatorTest, EachInstallPlaysItsOwnTemperOnItsOwnDataFolderAcrossItsSessions) {
    fs::path out = Sim("run", "--sessions 3", "0.15");
    std::set<double> sticks;
    for (int i = 0; i < 4; ++i) {
        fs::path folder = out / "installs" / ("000" + std::to_string(i));
        ASSERT_TRUE(fs::exists(folder / "save.db")) << folder;
        ASSERT_TRUE(fs::exists(folder / "journal.jsonl")) << folder;
        auto result = nlohmann::json::parse(Read(folder / "result.json"));
        sticks.insert(result["temper"]["stick"].get<double>());
        // The store carries the counts over the restarts: the sessions' ads add up to the
        // lifetime total, and the farm grows level by level.
        ASSERT_EQ(result["sessions"].size(), 3u);
        int sessionAds = 0;
        for (const auto& session : result["sessions"])
            sessionAds += session["interstitials"].get<int>();
        EXPECT_EQ(sessionAds, result["timeline"]["interstitials"].back().get<int>());
        EXPECT_GT(sessionAds, 0);
        EXPECT_EQ(result["timeline"]["level"].front().get<int>(), 1) << "a fresh install";
        EXPECT_GT(result["timeline"]["level"].back().get<int>(), 1);
        EXPECT_FALSE(result["levelReached"].contains("1")) << "level 1 is where play starts";
        EXPECT_TRUE(result["levelReached"].contains("2"));
        EXPECT_EQ(result["errors"].get<int>(), 0) << result["errorLines"].dump();
    }
    EXPECT_EQ(sticks.size(), 4u);
    auto report = Report(out);
    EXPECT_EQ(report["run"]["players"], 4);
    EXPECT_EQ(report["timeline"]["minute"].size(), 10u);  // minutes 0 to 9
    EXPECT_EQ(report["ads"]["bySession"].size(), 3u);
}

TEST_F(SimulatorTest, TheReportPageStandsAlone) {
    std::string page = Read(fs::path(Sim("run", "")) / "report.html");
    EXPECT_NE(page.find("<svg"), std::string::npos);
    for (const char* outside : {"<script", "src=", "href=", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST_F(SimulatorTest, CompareShowsTwoRunsSideBySide) {
    fs::path a = Sim("a", "--seed 1"), b = Sim("b", "--seed 2");
    ASSERT_EQ(
        Farm("sim compare " + a.string() + " " + b.string() + " --out " + (temp / "ab").string()),
        0);
    std::string page = Read(temp / "ab" / "compare.html");
    EXPECT_NE(page.find("seed 1"), std::string::npos);
    EXPECT_NE(page.find("seed 2"), std::string::npos);
    EXPECT_NE(page.find("Wallet over play time"), std::string::npos);
    EXPECT_EQ(Farm("sim compare " + a.string() + " " + (temp / "none").string()), 2);
}

TEST(SimOptionsTest, TheStatedUpperBoundsAreAccepted) {
    SimOptions most;
    most.hours = 10000.0;
    most.sessions = 1000;
    most.frameTime = 0.1f;
    EXPECT_EQ(most.Check(), "");
    most.hours = 10000.5;
    EXPECT_NE(most.Check(), "");
}

TEST_F(SimulatorTest, BadOptionsAreRefusedBeforeAnyPlay) {
    for (const char* options : {"--players 0", "--hours 0", "--sessions 0",
                                "--layout /no/such/farm.json", "--sandbox no-such-profile"})
        EXPECT_EQ(Farm(std::string("sim --out ") + (temp / "bad").string() + " " + options), 2)
            << options;
    EXPECT_FALSE(fs::exists(temp / "bad" / "installs"));
}

}  // namespace
