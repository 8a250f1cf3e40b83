// The headless runner as a person at the command line sees it: its output and exit codes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Assets.h"
#include "engine/store/SaveStore.h"
#include "services/ServiceKeys.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test fills in an Options and passes it through Run, which hands the runner two string
// streams in place of the terminal, then checks the exit code, the text in those streams and what
// was left on disk. googletest builds a new fixture for every test, so both streams start empty.
// Within one test they keep growing, so a second run needs err cleared first.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    HeadlessRunnerTest() { Log::SetConsole(false); }
    // A run that chose its own assets leaves the process reading the source tree's again.
    ~HeadlessRunnerTest() override { Assets::UseFolder(fs::path(FARM_SOURCE_DIR) / "assets"); }

    int Run(const Options& options) { return HeadlessRunner::Run(options, out, err); }
    TempFolder temp{"farm-runner"};
    // Members are initialised in the order they are declared, so this must stay below temp, whose
    // path it reads.
    fs::path folder = temp.path();
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HeadlessRunnerTest, AFirstRunMakesTheDataFolderAndPrintsIt) {
    Options options;
    options.headless = true;
    options.seconds = 1.0f;
    options.dataDir = folder / "nested" / "farm";
    EXPECT_EQ(Run(options), HeadlessRunner::OK);
    EXPECT_NE(out.str().find("Data folder: " + (folder / "nested" / "farm").string()),
              std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "nested" / "farm" / "save.db"));
    EXPECT_TRUE(fs::exists(folder / "nested" / "farm" / "farm.log"));
}

TEST_F(HeadlessRunnerTest, ADataFolderThatCannotBeMadeEndsTheRunWithItsOwnCode) {
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // run. A plain file cannot hold a folder, so making "taken/farm" fails whatever the user's
    // permissions.
    std::ofstream(folder / "taken") << "a file where the folder should be";
    Options options;
    options.dataDir = folder / "taken" / "farm";
    EXPECT_EQ(Run(options), HeadlessRunner::NO_DATA_FOLDER);
    EXPECT_NE(err.str().find((folder / "taken" / "farm").string()), std::string::npos);
    EXPECT_TRUE(out.str().empty());
}

TEST_F(HeadlessRunnerTest, ARunWhoseChangesCouldNotBeSavedEndsWithItsOwnCode) {
    // SQLite cannot open a folder as a database. The inner folder keeps save.db from being empty,
    // so a plain remove cannot clear it away, and the last check sees that it still stands.
    fs::create_directories(folder / "save.db" / "in the way");
    Options options;
    options.headless = true;
    options.seconds = 1.0f;
    options.dataDir = folder;
    EXPECT_EQ(Run(options), HeadlessRunner::UNSAVED_CHANGES);
    EXPECT_NE(err.str().find(" changes could not be saved to " + (folder / "save.db").string()),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(fs::is_directory(folder / "save.db" / "in the way"));
}

TEST_F(HeadlessRunnerTest, ARunWhoseCommitsFailDuringPlayEndsWithItsOwnCode) {
    Options options;
    options.headless = true;
    options.seconds = 10.0f;
    options.dataDir = folder;
    // This good run leaves a save.db behind for the second connection to lock.
    ASSERT_EQ(Run(options), HeadlessRunner::OK);
    // Another program takes the store's write lock and keeps it through the next run.
    sqlite3* other = nullptr;
    sqlite3_open((folder / "save.db").c_str(), &other);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for its first
    // write. Other connections can still read the store, but they cannot write to it until the
    // ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Drops whatever the first run wrote, because atoi below reads from the very start of the
    // text.
    err.str("");
    EXPECT_EQ(Run(options), HeadlessRunner::UNSAVED_CHANGES);
    EXPECT_NE(err.str().find(" changes could not be saved"), std::string::npos) << err.str();
    // atoi gives 0 for text that does not begin with a number, so the message has to open with its
    // count: "12 changes could not be saved" reads as 12.
    EXPECT_GT(std::atoi(err.str().c_str()), 0) << err.str();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(HeadlessRunnerTest, ABrokenFarmEndsTheRunWithItsOwnCodeAfterTheErrorLine) {
    const fs::path assets = folder / "assets";
    fs::copy(fs::path(FARM_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    // Opening the copied file for writing empties it first, so this object is all it holds: valid
    // JSON, but without a ground, a player or lines.
    std::ofstream(assets / "farm.json") << R"({"startMoney": 20})";
    Log::Capture capture;
    Options options;
    options.headless = true;
    options.assetsDir = assets;
    options.dataDir = folder / "farm";
    EXPECT_EQ(Run(options), HeadlessRunner::BROKEN_FARM);
    EXPECT_TRUE(capture.Contains("The farm layout is broken: " + (assets / "farm.json").string()));
    EXPECT_NE(err.str().find("The farm cannot be built"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty()) << out.str();
}

TEST_F(HeadlessRunnerTest, TheEndOfARunPausesTheAppSoThePlayTimeIsSaved) {
    Options options;
    options.headless = true;
    options.seconds = 30.0f;
    options.dataDir = folder;
    ASSERT_EQ(Run(options), HeadlessRunner::OK) << err.str();
    // Play time counts outside the loading scene, which the first seconds of a run show.
    auto store = SaveStore::OpenFile(folder / "save.db");
    // The fallback of -1 stands for a key that was never written, and fails the first check below.
    const float played = store->GetFloat(ServiceKeys::TIME_FINISHED_LEVEL, -1.0f);
    // Of the 30 seconds run, up to 10 may go to the loading scene. More than 30 would mean time
    // was counted that was not played.
    EXPECT_GT(played, 20.0f);
    EXPECT_LE(played, 30.0f);
}

TEST_F(HeadlessRunnerTest, NoSecondsAndExactlyTheMostFramesAreAccepted) {
    Options none;
    none.headless = true;
    none.seconds = 0.0f;
    none.dataDir = folder;
    EXPECT_EQ(Run(none), HeadlessRunner::OK) << err.str();
    EXPECT_EQ(none.Frames(), 0);
    Options most;
    most.frameTime = 1.0f;
    // With frames of one second, the seconds equal the frame count. The limit of 1,000,000,000 is
    // exact as a float, so rounding cannot push it over. These options are only checked, never
    // run.
    most.seconds = static_cast<float>(Options::MAX_FRAMES);
    EXPECT_EQ(most.Check(), "");
    EXPECT_EQ(most.Frames(), Options::MAX_FRAMES);
}

TEST_F(HeadlessRunnerTest, TheSeedOfTheCommandLineSeedsTheGamesRandomSource) {
    Options options;
    options.headless = true;
    options.dataDir = folder;
    options.seed = 7;
    // Run would not hand back its world, so the test prepares one itself and looks inside.
    GameSetup::Prepared run = GameSetup::Prepare(options, err);
    ASSERT_TRUE(run.world) << err.str();
    std::mt19937 seeded(options.seed);
    // Two generators with one seed give the same sequence, so the first draws match only while
    // nothing in Prepare has drawn from the world's source.
    EXPECT_EQ(run.world->random()(), seeded());
}

TEST_F(HeadlessRunnerTest, BadOptionsAreNamed) {
    struct Case {
        Options options;
        std::string message;
    };
    Options badFrame;
    badFrame.frameTime = 0.0f;
    Options badSeconds;
    badSeconds.seconds = -1.0f;
    Options badScene;
    badScene.scene = "Moon";
    badScene.dataDir = folder;
    for (const Case& c : {Case{badFrame, "--frame-time"}, Case{badSeconds, "--seconds"},
                          Case{badScene, "There is no scene 'Moon'"}}) {
        // The stream is shared by the cases, so each one starts it empty and is judged by its own
        // message.
        err.str("");
        EXPECT_EQ(Run(c.options), HeadlessRunner::BAD_OPTIONS) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

}  // namespace
