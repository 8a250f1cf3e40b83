// The simulator as a game maker at the command line sees it: `farm sim` plays the installs in
// child processes of the game's own program and leaves the same report for the same seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that comparisons are made on the bytes as written. A file that cannot be
// opened gives an empty string and no error, which is why tests that compare two files first check
// that one of them is not empty.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game's program with the arguments; returns its exit code.
int Farm(const std::string& arguments) {
    // The program's path is quoted here, but the arguments are passed on as they are: a caller
    // whose path may hold a space has to quote it.
    return RunCommand(Quoted(FARM_EXECUTABLE) + " " + arguments).code;
}

// The same, with what it printed.
CommandResult FarmSays(const std::string& arguments) {
    return RunCommand(Quoted(FARM_EXECUTABLE) + " " + arguments);
}

// A missing or broken report throws in the parser and so fails the test that asked for it.
nlohmann::json Report(const fs::path& folder) {
    return nlohmann::json::parse(Read(folder / "report.json"));
}

// GoogleTest makes a new fixture, and with it a new temporary folder, for each test, so run names
// such as "a" can be used again from test to test.
class SimulatorTest : public ::testing::Test {
protected:
    TempFolder temp{"farm-sim"};
    // Plays four installs into a folder of their own and returns its path. The default of 0.1
    // hours is 6 minutes of game time.
    std::string Sim(const std::string& name, const std::string& options,
                    const std::string& hours = "0.1") {
        fs::path out = temp / name;
        // `EXPECT_EQ` rather than `ASSERT_EQ`, because the latter returns without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(
            Farm("sim --players 4 --hours " + hours + " --out " + out.string() + " " + options), 0);
        return out.string();
    }
};

TEST_F(SimulatorTest, TheSameSeedGivesTheSameReportToTheByteAndAnotherSeedAnotherOne) {
    // The runs differ in their output folders too, so a report that held its own path or the time
    // of day would fail the comparison of "a" with "b".
    fs::path a = Sim("a", "--seed 7 --sessions 2"), b = Sim("b", "--seed 7 --sessions 2"),
             c = Sim("c", "--seed 8 --sessions 2");
    for (const char* file : {"report.json", "report.csv", "report.html"}) {
        // Without this, two missing files would both read as empty and pass as equal.
        ASSERT_FALSE(Read(a / file).empty()) << file;
        EXPECT_EQ(Read(a / file), Read(b / file)) << file;
    }
    // The tempers are drawn from the seed, so they show the change of seed directly.
    EXPECT_NE(Report(a)["tempers"], Report(c)["tempers"]);
}

TEST_F(SimulatorTest, EachInstallPlaysItsOwnTemperOnItsOwnDataFolderAcrossItsSessions) {
    // 0.15 hours are 9 minutes, spread over three sessions.
    fs::path out = Sim("run", "--sessions 3", "0.15");
    std::set<double> sticks;
    for (int i = 0; i < 4; ++i) {
        // Install folders have four digits; the fixed "000" holds for indices below 10.
        fs::path folder = out / "installs" / ("000" + std::to_string(i));
        ASSERT_TRUE(fs::exists(folder / "save.db")) << folder;
        ASSERT_TRUE(fs::exists(folder / "journal.jsonl")) << folder;
        auto result = nlohmann::json::parse(Read(folder / "result.json"));
        sticks.insert(result["temper"]["stick"].get<double>());
        // The store carries the counts over the restarts: the sessions' ads add up to the
        // lifetime total, and the farm grows level by level.
        ASSERT_EQ(result["sessions"].size(), 3u);
        // The sum of the sessions has to equal the last sample of the running total. A count that
        // began again at a restart, or was added twice, would part the two.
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
    // Four different values among four installs: no two of them share a temper.
    EXPECT_EQ(sticks.size(), 4u);
    auto report = Report(out);
    EXPECT_EQ(report["run"]["players"], 4);
    EXPECT_EQ(report["timeline"]["minute"].size(), 10u);  // minutes 0 to 9
    EXPECT_EQ(report["ads"]["bySession"].size(), 3u);
}

TEST_F(SimulatorTest, TheReportPageStandsAlone) {
    // The patterns below are the usual ways for a page to fetch something from elsewhere; a page
    // with none of them can be opened from any folder.
    std::string page = Read(fs::path(Sim("run", "")) / "report.html");
    EXPECT_NE(page.find("<svg"), std::string::npos);
    for (const char* outside : {"<script", "src=", "href=", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

// --check plays the targets file's hours and fails naming each target missed; the progress
// written to a file is whole lines, never a bar redrawn in place.
TEST_F(SimulatorTest, ACheckFailsNamingEachMissedTargetAndPassesWhenAllAreMet) {
    // Writes a targets file of 0.05 hours around the given list and returns its path. The stream
    // is closed when the statement ends, before the game is started on the file.
    auto targets = [&](const std::string& name, const std::string& list) {
        std::ofstream(temp / name) << R"({"hours": 0.05, "targets": [)" + list + "]}";
        return (temp / name).string();
    };
    // Bounds that hold however the installs play: a share is at most 1, and a stretch of minutes
    // is at least 0.
    const std::string met =
        targets("met.json", R"({"name": "a share", "figure": "balance.allAreasWithin5Hours",)"
                            R"( "max": 1}, {"name": "idle", "figure": )"
                            R"("balance.longestRichMinutes", "min": 0})");
    // Bounds that cannot be met: the last area would have to be open for a figure to exist at all,
    // and a stretch of minutes is not below 0.
    const std::string missed =
        targets("missed.json", R"({"name": "the farm lasts", "figure": "balance.lastAreaMinutes",)"
                               R"( "min": 150}, {"name": "money has a use", "figure": )"
                               R"("balance.longestRichMinutes", "max": -1})");
    // No `--hours` is given, so that the length of play has to come from the targets file.
    const std::string common = "sim --check --players 2 --out " + (temp / "check").string();
    CommandResult pass = FarmSays(common + " --targets " + met);
    EXPECT_EQ(pass.code, 0) << pass.output;
    EXPECT_NE(pass.output.find("pass  idle: balance.longestRichMinutes is 0"), std::string::npos)
        << pass.output;
    EXPECT_EQ(pass.output.find('\r'), std::string::npos) << "no bar redrawn in a file";
    // 0.05 hours are 3 minutes, sampled at 0, 1, 2 and 3.
    EXPECT_EQ(Report(temp / "check")["timeline"]["minute"].size(), 4u) << "3 minutes played";

    CommandResult fail = FarmSays(common + " --targets " + missed);
    // A missed target has its own exit code, 9, so a script can tell it from a command that was
    // refused, which returns 2.
    EXPECT_EQ(fail.code, 9) << fail.output;
    EXPECT_NE(fail.output.find("Missed target the farm lasts: balance.lastAreaMinutes is not "
                               "reached in the played time, wanted at least 150"),
              std::string::npos)
        << fail.output;
    EXPECT_NE(fail.output.find("Missed target money has a use: balance.longestRichMinutes is 0, "
                               "wanted at most -1"),
              std::string::npos)
        << fail.output;
    EXPECT_NE(Read(temp / "check" / "report.html").find("2 of 2 missed"), std::string::npos);

    // A lone brace cannot be parsed, so the check is refused with 2 and does not count as a missed
    // target.
    std::ofstream(temp / "broken.json") << "{";
    CommandResult broken = FarmSays(common + " --targets " + (temp / "broken.json").string());
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.output.find("broken.json: is not a JSON object"), std::string::npos)
        << broken.output;
}

// An assets folder of an older version, without a targets file, still plays; only a check
// needs the file.
TEST_F(SimulatorTest, WithoutATargetsFileOnlyACheckIsRefused) {
    // The file is removed from a copy, since the folder beside the program is shared with the
    // other tests.
    const fs::path assets = temp / "assets";
    fs::copy(fs::path(FARM_EXECUTABLE).parent_path() / "assets", assets,
             fs::copy_options::recursive);
    fs::remove(assets / "farm-targets.json");
    // `--assets` belongs to the game itself and stands before `sim`. 0.02 hours are 72 seconds,
    // enough for a report.
    const std::string common = "--assets " + assets.string() + " sim --players 1 --hours 0.02 " +
                               "--out " + (temp / "old").string();
    EXPECT_EQ(Farm(common), 0);
    EXPECT_NE(Read(temp / "old" / "report.html").find("Balance targets: none read"),
              std::string::npos);
    // The same command apart from `--check`, so the refusal comes from the check alone.
    CommandResult check = FarmSays(common + " --check");
    EXPECT_EQ(check.code, 2);
    EXPECT_NE(check.output.find("farm-targets.json cannot be read"), std::string::npos)
        << check.output;
}

// A copy of the game alone in a folder, or with the windowless program beside it as a script
// that notes each call and runs the real one: the installs go to the windowless program when
// it is there, to the game itself when not, and play the same either way.
TEST_F(SimulatorTest, InstallsRunOnTheWindowlessProgramBesideTheGameElseOnTheGameItself) {
    // The copies below have no assets beside them, so the folder is named on the command line.
    const fs::path assets = fs::path(FARM_EXECUTABLE).parent_path() / "assets";
    const fs::path calls = temp / "calls.txt";
    std::string report;
    // The game alone goes first: its report is the one that the second round is compared with.
    for (bool beside : {false, true}) {
        const fs::path bin = temp / (beside ? "pair" : "alone");
        fs::create_directories(bin);
        fs::copy_file(FARM_EXECUTABLE, bin / "farm");
        if (beside) {
            std::ofstream script(bin / "farm-headless");
            // Each call adds its arguments as one line. `exec` then puts the real program in the
            // script's place, so its exit code reaches the game unchanged.
            script << "#!/bin/sh\necho \"$@\" >> " << Quoted(calls.string()) << "\nexec "
                   << Quoted(FARM_HEADLESS_EXECUTABLE) << " \"$@\"\n";
            // Closed before it is run: the text has to be on disk, and a file still open for
            // writing may be refused by the system as a program.
            script.close();
            // A newly written file has no execute permission.
            fs::permissions(bin / "farm-headless", fs::perms::owner_all);
        }
        const fs::path out = bin / "out";
        ASSERT_EQ(
            RunCommand(Quoted((bin / "farm").string()) + " --assets " + Quoted(assets.string()) +
                       " sim --players 3 --hours 0.02 --seed 7 " + "--out " + Quoted(out.string()))
                .code,
            0);
        if (!beside) {
            EXPECT_FALSE(fs::exists(calls));
            report = Read(out / "report.json");
            continue;
        }
        // The installs may run in any order, so they are gathered in a set. Eleven characters are
        // "--install", a space and one digit, which is enough for three installs.
        std::istringstream lines(Read(calls));
        std::set<std::string> installs;
        for (std::string line; std::getline(lines, line);)
            installs.insert(line.substr(line.find("--install")).substr(0, 11));
        EXPECT_EQ(installs, (std::set<std::string>{"--install 0", "--install 1", "--install 2"}));
        // Equal to the byte, so neither the program that played nor the output folder may show in
        // the report.
        EXPECT_EQ(Read(out / "report.json"), report);
    }
}

// Two runs that differ by their seed alone; the page has to name both seeds so that the reader can
// tell them apart.
TEST_F(SimulatorTest, CompareShowsTwoRunsSideBySide) {
    fs::path a = Sim("a", "--seed 1"), b = Sim("b", "--seed 2");
    ASSERT_EQ(
        Farm("sim compare " + a.string() + " " + b.string() + " --out " + (temp / "ab").string()),
        0);
    std::string page = Read(temp / "ab" / "compare.html");
    EXPECT_NE(page.find("seed 1"), std::string::npos);
    EXPECT_NE(page.find("seed 2"), std::string::npos);
    EXPECT_NE(page.find("Wallet over play time"), std::string::npos);
    // A folder without a run is refused with 2, even though the first one is good.
    EXPECT_EQ(Farm("sim compare " + a.string() + " " + (temp / "none").string()), 2);
}

// The page gives the runs letters in the order of the command line, with a colour for each that it
// spells out.
TEST_F(SimulatorTest, CompareShowsThreeRunsAndMoreSideBySide) {
    fs::path a = Sim("a", "--seed 1"), b = Sim("b", "--seed 2"), c = Sim("c", "--seed 3");
    ASSERT_EQ(Farm("sim compare " + a.string() + " " + b.string() + " " + c.string() + " --out " +
                   (temp / "abc").string()),
              0);
    std::string page = Read(temp / "abc" / "compare.html");
    EXPECT_NE(page.find("Farm balance: A, B and C"), std::string::npos);
    for (const char* seed : {"seed 1", "seed 2", "seed 3"})
        EXPECT_NE(page.find(seed), std::string::npos) << seed;
    EXPECT_NE(page.find("(A blue, B orange, C green)"), std::string::npos);
    // One run alone is nothing to compare.
    EXPECT_EQ(Farm("sim compare " + a.string()), 2);
}

// A study of 5 installs in 3 shards of uneven length, sessions and all.
class ShardTest : public SimulatorTest {
protected:
    // 0.05 hours are 3 minutes over two sessions. Shared by the whole run and its shards, because
    // shards merge only when they come from the same study.
    const std::string study = "--players 5 --hours 0.05 --sessions 2";

    // Plays one share, written "k/n" and counted from 1. The defaults belong to the study under
    // test; a case that wants a shard from elsewhere changes `options` or `seed`.
    fs::path Shard(const std::string& name, const std::string& share,
                   const std::string& options = "", const std::string& seed = "7") {
        fs::path out = temp / name;
        EXPECT_EQ(Farm("sim " + study + " --seed " + seed + " --shard " + share + " --out " +
                       out.string() + " " + options),
                  0)
            << name;
        return out;
    }
    // Passes the folders on in the order given and returns the exit code with the output, as many
    // callers expect a refusal. The target folder is the same each time, so a report from an
    // earlier merge stays there until it is removed.
    CommandResult Merge(const std::vector<fs::path>& shards) {
        std::string folders;
        for (const fs::path& shard : shards) folders += shard.string() + " ";
        return FarmSays("sim merge " + folders + "--out " + (temp / "merged").string());
    }
};

TEST_F(ShardTest, ThreeShardsMergeIntoTheWholeRunsReportToTheByte) {
    const fs::path whole = temp / "whole";
    // The whole run is the reference: a merge has to give the files that one machine would have
    // written.
    ASSERT_EQ(Farm("sim " + study + " --seed 7 --out " + whole.string()), 0);
    std::vector<fs::path> shards{Shard("s1", "1/3"), Shard("s2", "2/3"), Shard("s3", "3/3")};
    // Each shard plays its own installs, numbered as in the whole study.
    std::vector<std::vector<int>> installs;
    // Five installs do not divide by three: the cuts fall at 5 * 1 / 3 = 1 and 5 * 2 / 3 = 3,
    // rounded down, which gives shares of one, two and two.
    for (const fs::path& shard : shards) {
        installs.emplace_back();
        const nlohmann::json file = nlohmann::json::parse(Read(shard / "shard.json"));
        for (const auto& result : file["results"])
            installs.back().push_back(result["index"].get<int>());
    }
    EXPECT_EQ(installs, (std::vector<std::vector<int>>{{0}, {1, 2}, {3, 4}}));
    // The order the shards are given in does not matter.
    CommandResult merged = Merge({shards[2], shards[0], shards[1]});
    ASSERT_EQ(merged.code, 0) << merged.output;
    for (const char* file : {"report.json", "report.csv", "report.html"}) {
        ASSERT_FALSE(Read(whole / file).empty()) << file;
        EXPECT_EQ(Read(temp / "merged" / file), Read(whole / file)) << file;
    }
}

// A worker without the window's libraries plays its shards on the windowless program itself:
// they merge with shards that the game played, whose installs that same program played too.
TEST_F(ShardTest, ShardsOfTheGameAndOfTheWindowlessProgramMergeAsTheSameProgramPlayedThem) {
    const fs::path whole = temp / "whole";
    ASSERT_EQ(Farm("sim " + study + " --seed 7 --out " + whole.string()), 0);
    std::vector<fs::path> shards{Shard("s1", "1/3")};
    // The windowless program takes the same `sim` command. The folder is named after the first
    // character of the share, "headless2" and "headless3", because a slash would make a subfolder.
    for (const std::string share : {"2/3", "3/3"}) {
        const fs::path out = temp / ("headless" + share.substr(0, 1));
        ASSERT_EQ(RunCommand(Quoted(FARM_HEADLESS_EXECUTABLE) + " sim " + study +
                             " --seed 7 --shard " + share + " --out " + out.string())
                      .code,
                  0);
        shards.push_back(out);
    }
    CommandResult merged = Merge(shards);
    ASSERT_EQ(merged.code, 0) << merged.output;
    EXPECT_EQ(Read(temp / "merged" / "report.json"), Read(whole / "report.json"));
}

TEST_F(ShardTest, ShardsThatAreNotOneWholeStudyRefuseToMerge) {
    std::vector<fs::path> base{Shard("s1", "1/3"), Shard("s2", "2/3"), Shard("s3", "3/3")};
    const fs::path farmFile = fs::path(FARM_EXECUTABLE).parent_path() / "assets" / "farm.json";
    // Raises the first price of 10 in the farm file to 11. Should the file no longer hold that
    // text, `replace` throws on the position that `find` returns, and the test stops instead of
    // comparing equal farms.
    std::string dear = Read(farmFile);
    const std::string price = "\"price\": 10";
    dear.replace(dear.find(price), price.size(), "\"price\": 11");
    // Both files are called farm.json and lie in different folders, so the content is what has to
    // tell them apart.
    fs::create_directories(temp / "dear");
    std::ofstream(temp / "dear" / "farm.json") << dear;
    fs::create_directories(temp / "plain");
    fs::copy_file(farmFile, temp / "plain" / "farm.json");
    // Works on a copy of the second shard, so `base` stays whole for the last merge. The first
    // place where `from` stands is replaced and the other bytes are kept.
    auto edited = [&](const std::string& name, const std::string& from, const std::string& to) {
        fs::copy(base[1], temp / name, fs::copy_options::recursive);
        std::string text = Read(temp / name / "shard.json");
        text.replace(text.find(from), from.size(), to);
        std::ofstream(temp / name / "shard.json", std::ios::binary) << text;
        return temp / name;
    };
    struct Case {
        std::string what;
        std::vector<fs::path> shards;
        std::string says;
    };
    // Building this table already plays the extra shards. The layout case names the very file that
    // the game ships with: a study with a named farm file still does not merge with one that named
    // none. The doubled bracket in the damaged case leaves the JSON unbalanced.
    const Case cases[] = {
        {"a missing shard", {base[0], base[2]}, "Shard 2/3 is missing"},
        {"a shard twice",
         {base[0], base[1], base[2], base[1]},
         "Shard 2/3 is given twice: " + base[1].string() + " and " + base[1].string()},
        {"another seed", {base[0], Shard("seed", "2/3", "", "8"), base[2]}, "another seed"},
        {"another split", {base[0], Shard("split", "2/4"), base[2]}, "split the study differently"},
        {"another farm file",
         {base[0], Shard("farm", "2/3", "--layout " + farmFile.string()), base[2]},
         "another farm file"},
        {"another farm of the same name",
         {Shard("plain1", "1/3", "--layout " + (temp / "plain" / "farm.json").string()),
          Shard("dear2", "2/3", "--layout " + (temp / "dear" / "farm.json").string())},
         "another farm file content"},
        {"another sandbox",
         {base[0], Shard("flaky", "2/3", "--sandbox flaky"), base[2]},
         "another sandbox profile"},
        {"another program",
         {base[0], edited("program", "\"program\":\"", "\"program\":\"0"), base[2]},
         "another program version"},
        {"a damaged shard",
         {base[0], edited("damaged", "\"results\":[", "\"results\":[["), base[2]},
         "is damaged"},
        {"no shard at all", {base[0], temp / "nothing", base[2]}, "There is no shard.json in"},
    };
    for (const Case& c : cases) {
        // Otherwise a report left by an earlier merge would make a refusal look as if it had
        // written one.
        fs::remove_all(temp / "merged");
        CommandResult merged = Merge(c.shards);
        EXPECT_EQ(merged.code, 2) << c.what;
        EXPECT_NE(merged.output.find(c.says), std::string::npos) << c.what << ": " << merged.output;
        EXPECT_FALSE(fs::exists(temp / "merged" / "report.json")) << c.what;
    }
    // The three shards still merge after the refusals, which shows that each case failed through
    // its own change and that a refused merge leaves its shards as they were.
    EXPECT_EQ(Merge(base).code, 0);
}

// `Check` answers with an empty string when the options can be played. Only the hours are raised
// afterwards, so the second answer is about them.
TEST(SimOptionsTest, TheStatedUpperBoundsAreAccepted) {
    SimOptions most;
    most.hours = 10000.0;
    most.sessions = 1000;
    most.frameTime = 0.1f;
    EXPECT_EQ(most.Check(), "");
    most.hours = 10000.5;
    EXPECT_NE(most.Check(), "");
}

// Shares run from 1/n to n/n, so 0/3 and 4/3 fall outside. Two players cannot fill three shards:
// by the same rounding the first would get 2 * 1 / 3 = 0 installs.
TEST_F(SimulatorTest, BadOptionsAreRefusedBeforeAnyPlay) {
    for (const char* options :
         {"--players 0", "--hours 0", "--sessions 0", "--layout /no/such/farm.json",
          "--sandbox no-such-profile", "--shard 0/3", "--shard 4/3", "--shard 3", "--shard a/b",
          "--players 2 --shard 1/3"})
        EXPECT_EQ(Farm(std::string("sim --out ") + (temp / "bad").string() + " " + options), 2)
            << options;
    // The installs' folders are made for play, so their absence shows that the refusals came
    // first.
    EXPECT_FALSE(fs::exists(temp / "bad" / "installs"));
}

}  // namespace
