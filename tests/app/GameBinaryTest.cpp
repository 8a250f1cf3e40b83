// The built game as a person at a shell runs it: installed, moved, and pointed at assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/HeadlessRunner.h"
#include "engine/store/SaveStore.h"
#include "services/ServiceKeys.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder of its own. Runs within one test share its "data" folder, so
// a later run starts with what an earlier one saved there.
class GameBinaryTest : public ::testing::Test {
protected:
    // A headless run with its own data folder.
    CommandResult Game(const fs::path& binary, const std::string& arguments) {
        // The arguments go to the shell as they are, so callers quote their own paths. They come
        // after --data-dir, which lets a case give that option a second time.
        return RunCommand(Quoted(binary.string()) + " --headless --data-dir " +
                          Quoted((temp / "data").string()) + " " + arguments);
    }
    // One game second keeps the run short. Cases that set --seconds themselves use Game instead.
    CommandResult Farm(const fs::path& binary, const std::string& arguments) {
        return Game(binary, "--seconds 1 " + arguments);
    }

    TempFolder temp{"farm-binary"};
};

TEST_F(GameBinaryTest, TheInstallTreeRunsWhereverItIsMoved) {
    const fs::path prefix = temp / "prefix";
    // Installs from the build folder with the build's own CMake, so the test covers the install
    // rules as well as the binary.
    CommandResult install =
        RunCommand(std::string(Quoted(FARM_CMAKE)) + " --install " + Quoted(FARM_BUILD_DIR) +
                   " --prefix " + Quoted(prefix.string()));
    // These two are assertions because the steps below need a complete install tree.
    ASSERT_EQ(install.code, 0) << install.output;
    ASSERT_TRUE(fs::exists(prefix / "share" / "farm" / "assets" / "farm.json"));

    const fs::path moved = temp / "elsewhere";
    // After the rename the install prefix no longer exists, so a binary that relied on that path
    // would find nothing there.
    fs::rename(prefix, moved);
    CommandResult run = Farm(moved / "bin" / "farm", "");
    EXPECT_EQ(run.code, HeadlessRunner::OK) << run.output;
    EXPECT_NE(run.output.find("Data folder: "), std::string::npos) << run.output;
}

TEST_F(GameBinaryTest, AGameWithoutAssetsSaysSoWithItsOwnCode) {
    // The binary is copied alone into a new folder, with no assets beside it.
    const fs::path lonely = temp / "lonely" / "farm";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(FARM_GAME_BINARY, lonely);
    fs::permissions(lonely, fs::perms::owner_all);

    // First case: no folder is named, so the message has to point to the option that names one.
    CommandResult alone = Farm(lonely, "");
    EXPECT_EQ(alone.code, HeadlessRunner::NO_ASSETS) << alone.output;
    EXPECT_NE(alone.output.find("No assets folder"), std::string::npos) << alone.output;
    EXPECT_NE(alone.output.find("--assets DIR"), std::string::npos) << alone.output;

    // Second case: a folder is named but does not exist. The exit code is the same, but the
    // message must repeat the path that was asked for.
    CommandResult missing = Farm(lonely, "--assets " + Quoted((temp / "none").string()));
    EXPECT_EQ(missing.code, HeadlessRunner::NO_ASSETS) << missing.output;
    EXPECT_NE(missing.output.find("The assets folder " + (temp / "none").string()),
              std::string::npos)
        << missing.output;
}

TEST_F(GameBinaryTest, AssetsChosenOnTheCommandLineAreTheOnesRead) {
    const fs::path lonely = temp / "lonely" / "farm";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(FARM_GAME_BINARY, lonely);
    const fs::path assets = temp / "my-assets";
    // A full copy lets the test damage the farm file below without touching the source tree.
    fs::copy(fs::path(FARM_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);

    CommandResult run = Farm(lonely, "--assets " + Quoted(assets.string()));
    EXPECT_EQ(run.code, HeadlessRunner::OK) << run.output;

    // The farm file read is the chosen folder's.
    std::ofstream(assets / "farm.json") << "{}";
    CommandResult broken = Farm(lonely, "--assets " + Quoted(assets.string()));
    // The error has to carry the path inside the chosen folder, which shows that this copy was the
    // one read.
    EXPECT_NE(broken.output.find((assets / "farm.json").string()), std::string::npos)
        << broken.output;
}

TEST_F(GameBinaryTest, ACommandLineThatCannotBePlayedIsRefusedWithItsMessage) {
    // Each message is a part that the output must contain, not the whole output. The single quotes
    // are for the shell: '' passes an empty argument and ' 5' keeps its leading space. In the
    // first case 2e17 seconds at 1 second a frame make 2e17 frames, far above the limit of
    // 1000000000.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--seconds 2e17 --frame-time 1",
         "--seconds and --frame-time make more than 1000000000 frames"},
        {"--frame-time 1e-30", "--seconds and --frame-time make more than 1000000000 frames"},
        {"--seconds ''", "--seconds: must not be empty"},
        {"--frame-time ''", "--frame-time: must not be empty"},
        {"--data-dir ''", "--data-dir: must not be empty"},
        {"--assets ''", "--assets: must not be empty"},
        {"--seconds ten", "--seconds"},
        {"--sandbox nope", "There is no sandbox profile 'nope'"},
        {"--sandbox ''", "--sandbox: must not be empty"},
        {"--sandbox /dev/zero", "'/dev/zero' cannot be used: /dev/zero: is larger than 1024 KB"},
        // Numbers are plain decimal, whatever else surrounds them.
        {"--seconds 0x10", "--seconds: must be a plain decimal number"},
        {"--seconds ' 5'", "--seconds: must be a plain decimal number"},
        {"--seconds '5 '", "--seconds: must be a plain decimal number"},
        {"--seconds inf", "--seconds: must be a plain decimal number"},
        {"--frame-time 0x1p-4", "--frame-time: must be a plain decimal number"},
        {"--seed 0x10", "--seed: must be a whole number in plain decimal digits"},
        {"--seed ' 7'", "--seed: must be a whole number in plain decimal digits"},
        {"--seed -1", "--seed: must be a whole number in plain decimal digits"},
        // Headless draws nothing, so there would be no picture to write.
        {"--screenshot shot.png", "--screenshot draws the game offscreen and --headless"},
    };
    for (const auto& c : cases) {
        // Game() gives a data folder first; an empty one given after it is still refused.
        CommandResult run = Game(FARM_GAME_BINARY, c.arguments);
        // The arguments are added to both failure texts, since all cases share these two checks.
        EXPECT_EQ(run.code, HeadlessRunner::BAD_OPTIONS) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos)
            << c.arguments << ": " << run.output;
    }
}

TEST_F(GameBinaryTest, AFarmFileOfWrongMagnitudesEndsTheRunNamingTheField) {
    const fs::path assets = temp / "assets";
    fs::copy(fs::path(FARM_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    std::ifstream in(assets / "farm.json");
    // Reads the whole file into the string; the empty braces stand for the end-of-stream iterator.
    std::string farm((std::istreambuf_iterator<char>(in)), {});
    const std::string groundSize = "\"size\": [48, 46]";
    // Guards the replacement below: if the text were not found, replace would get npos as its
    // position and throw. A change of the ground size in the farm file therefore has to be made
    // here too.
    ASSERT_NE(farm.find(groundSize), std::string::npos);
    // 2147483648 is one more than a signed 32-bit integer can hold, so the limit of 200 must be
    // checked on the number as written and not on a narrowed copy.
    farm.replace(farm.find(groundSize), groundSize.size(), "\"size\": [2147483648, 46]");
    std::ofstream(assets / "farm.json") << farm;

    CommandResult run = Farm(FARM_GAME_BINARY, "--assets " + Quoted(assets.string()));
    EXPECT_EQ(run.code, HeadlessRunner::BROKEN_FARM) << run.output;
    // The index in the message picks out the first of the two sizes; the second, 46, is left
    // valid.
    EXPECT_NE(run.output.find("ground.size[0] must be at most 200"), std::string::npos)
        << run.output;
}

TEST_F(GameBinaryTest, EveryFileTheGameReadsThatNeverEndsIsRefusedAsABrokenOneIs) {
    // Reading /dev/zero never reaches an end, so a reader without a size limit would not return.
    // The expected code differs by file: some faults end the run, others only cause a fallback.
    const struct {
        const char* file;  // in the assets folder, linked to /dev/zero
        const char* arguments;
        int code;
        const char* message;
    } cases[] = {
        {"farm.json", "", HeadlessRunner::BROKEN_FARM, "farm.json: is larger than 1024 KB"},
        {"sandbox/offline.json", "--sandbox offline", HeadlessRunner::BAD_OPTIONS,
         "offline.json: is larger than 1024 KB"},
        // These two fall back to their defaults, as when they hold no valid JSON.
        {"sandbox.json", "", HeadlessRunner::OK, "The sandbox services use their defaults: "},
        {"services.json", "", HeadlessRunner::OK, "services.json is larger than 1024 KB"},
    };
    for (const auto& c : cases) {
        const fs::path assets = temp / "assets";
        // Each case starts from a fresh copy, so the link of the case before is gone. Removing the
        // tree deletes the link itself and not the device it points to.
        fs::remove_all(assets);
        fs::copy(fs::path(FARM_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        // The regular file has to go first, because a link cannot be created under a name that is
        // taken.
        fs::remove(assets / c.file);
        fs::create_symlink("/dev/zero", assets / c.file);
        CommandResult run = Farm(
            FARM_GAME_BINARY, "--verbose --assets " + Quoted(assets.string()) + " " + c.arguments);
        EXPECT_EQ(run.code, c.code) << c.file << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.file << ": " << run.output;
        // Checked for all cases because the message expected for sandbox.json speaks only of
        // defaults; this makes sure that the size is given as the reason.
        EXPECT_NE(run.output.find("is larger than 1024 KB"), std::string::npos) << run.output;
    }
}

}  // namespace

namespace {

// The window offscreen, as the screenshot runs use it: without the leak check, since Mesa's
// driver keeps a little memory to the process's end.
const std::string OFFSCREEN =
    "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";

TEST(GameWindowBinary, WithoutADisplayTheWindowSaysHowToRunAndEndsWithItsCode) {
    // The command below removes both display variables, so the test also holds on a desktop. It
    // leaves out OFFSCREEN, whose video driver would let the window open without a display.
    TempFolder temp{"farm-no-display"};
    CommandResult run =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " +
                   Quoted(FARM_GAME_BINARY) + " --data-dir " + Quoted((temp / "data").string()));
    EXPECT_EQ(run.code, HeadlessRunner::NO_WINDOW) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    // The output has to name both ways of running without a display.
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--screenshot"), std::string::npos) << run.output;
}

TEST(GameWindowBinary, AWindowedRunWhoseChangesCouldNotBeSavedEndsWithItsOwnCode) {
    TempFolder temp{"farm-window-unsaved"};
    // A folder stands where the save file belongs, and the folder inside it keeps it from being
    // empty, so it can be neither opened as a file nor removed as an empty folder.
    fs::create_directories(temp / "data" / "save.db" / "in the way");
    CommandResult run = RunCommand(OFFSCREEN + Quoted(FARM_GAME_BINARY) + " --screenshot " +
                                   Quoted((temp / "shot.png").string()) +
                                   " --seconds 0.1 --data-dir " + Quoted((temp / "data").string()));
    // Comes before the code is checked: a machine that cannot create a GL context skips the test
    // instead of failing it.
    if (run.code == HeadlessRunner::NO_WINDOW) GTEST_SKIP() << "no GL context: " << run.output;
    EXPECT_EQ(run.code, HeadlessRunner::UNSAVED_CHANGES) << run.output;
    EXPECT_NE(run.output.find(" changes could not be saved to "), std::string::npos) << run.output;
    // A failed save must not cost the picture, although it decides the exit code.
    EXPECT_TRUE(fs::exists(temp / "shot.png")) << "the picture is still taken";
}

TEST(GameWindowBinary, AScreenshotThatCannotBeWrittenEndsWithItsOwnCodeAfterSaving) {
    TempFolder temp{"farm-shot-unwritable"};
    // Two different failures: /dev/full can be opened but refuses the data as if the disk were
    // full, while the second path lies in a folder that does not exist and cannot be opened at
    // all.
    for (const std::string& file :
         {std::string("/dev/full"), (temp / "no such folder" / "shot.png").string()}) {
        CommandResult run =
            RunCommand(OFFSCREEN + Quoted(FARM_GAME_BINARY) + " --screenshot " + Quoted(file) +
                       " --seconds 0.1 --data-dir " + Quoted((temp / "data").string()));
        if (run.code == HeadlessRunner::NO_WINDOW) GTEST_SKIP() << "no GL context: " << run.output;
        EXPECT_EQ(run.code, HeadlessRunner::SCREENSHOT_UNWRITTEN) << file << ": " << run.output;
        EXPECT_NE(run.output.find("The screenshot cannot be written to " + file), std::string::npos)
            << run.output;
        // The line that reports a written picture must not appear next to the error.
        EXPECT_EQ(run.output.find("Screenshot: "), std::string::npos) << run.output;
        EXPECT_TRUE(fs::exists(temp / "data" / "save.db")) << "the run saved as usual";
    }
}

TEST(GameWindowBinary, AScreenshotLogsTheFrameTimeOfItsDrawnFramesAfterTheFirst) {
    TempFolder temp{"farm-shot-frame-time"};
    // Two game seconds at 30 frames a second: the last second is drawn, 30 frames.
    CommandResult run =
        RunCommand(OFFSCREEN + Quoted(FARM_GAME_BINARY) + " --screenshot " +
                   Quoted((temp / "shot.png").string()) + " --bot --seconds 2 --data-dir " +
                   Quoted((temp / "data").string()));
    if (run.code == HeadlessRunner::NO_WINDOW) GTEST_SKIP() << "no GL context: " << run.output;
    // An assertion, since the log is only worth reading after a good run.
    ASSERT_EQ(run.code, HeadlessRunner::OK) << run.output;
    // The frame time is looked for in the log file in the data folder, not in the command's
    // output.
    std::ifstream file(temp / "data" / "farm.log");
    const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(log.find("[info] Frame time: "), std::string::npos) << log;
    // The first of the 30 drawn frames is not counted, which leaves 29.
    EXPECT_NE(log.find(" ms over the last 29 drawn frames"), std::string::npos) << log;
}

TEST(GameWindowBinary, ALongScreenshotAskedToQuitSavesWritesThePictureAndEndsWell) {
    TempFolder temp{"farm-shot-quit"};
    const fs::path data = temp / "data";
    // In the command below the game runs in the background and a loop looks at its log every 0.1
    // seconds. The kill -0 test ends the loop if the process has already gone, so an early exit
    // cannot hang the test. The TERM signal goes to timeout, which passes it on to the game, and
    // wait hands back the exit code.
    const fs::path shot = temp / "shot.png";
    // Days of game time with the bot (its screens answer the consent form): the quit request
    // ends it once its frames are under way (the services' first lines have reached the log),
    // or the minute's timeout does, which fails the test.
    CommandResult run = RunCommand(
        "( " + OFFSCREEN + "timeout -s KILL 60 " + Quoted(FARM_GAME_BINARY) + " --screenshot " +
        Quoted(shot.string()) + " --bot --seconds 1000000 --data-dir " + Quoted(data.string()) +
        " & game=$!; until grep -qs ORVANESDK " + Quoted((data / "farm.log").string()) +
        " || ! kill -0 $game 2>/dev/null; do sleep 0.1; done; kill -TERM $game; wait $game )");
    if (run.code == HeadlessRunner::NO_WINDOW) GTEST_SKIP() << "no GL context: " << run.output;
    EXPECT_EQ(run.code, HeadlessRunner::OK) << run.output;
    EXPECT_NE(run.output.find("Screenshot: " + shot.string()), std::string::npos) << run.output;
    std::ifstream png(shot, std::ios::binary);
    // Starts as eight zero bytes, so a missing or shorter file leaves some of them in place and
    // the comparison fails.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << "a whole picture of the frame played last";
    // The store is opened only after the command has returned, when the game has ended and its
    // save is complete.
    auto store = SaveStore::OpenFile(data / "save.db");
    // The default of 0 is what an absent key returns, so only a value that was really saved can
    // pass.
    EXPECT_GT(store->GetFloat(ServiceKeys::TIME_FINISHED_LEVEL, 0.0f), 0.0f)
        << "the pause on the way out saved the play time";
}

}  // namespace
