// The headless runner as a person at the command line sees it: its output and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class HeadlessRunnerTest : public ::testing::Test {
protected:
    HeadlessRunnerTest() { Log::SetConsole(false); }

    int Run(const Options& options) { return HeadlessRunner::Run(options, out, err); }
    TempFolder temp{"farm-runner"};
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
    std::ofstream(folder / "taken") << "a file where the folder should be";
    Options options;
    options.dataDir = folder / "taken" / "farm";
    EXPECT_EQ(Run(options), HeadlessRunner::NO_DATA_FOLDER);
    EXPECT_NE(err.str().find((folder / "taken" / "farm").string()), std::string::npos);
    EXPECT_TRUE(out.str().empty());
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
        err.str("");
        EXPECT_EQ(Run(c.options), HeadlessRunner::BAD_OPTIONS) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

}  // namespace
