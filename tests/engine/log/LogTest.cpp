// Log lines as a capture and the log file in the data folder show them.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

TEST(LogTest, LinesReachTheCaptureWithTheirLevelAndTheFile) {
    Log::SetConsole(false);
    fs::path folder = fs::temp_directory_path() / "farm-log-test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    Log::OpenFile(folder);

    Log::SetConsoleLevel(Log::Level::Error);  // the console's level leaves captures and file whole
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::Info("Hay bales: {}", 3);
        Log::Warning("Barn door open");
        Log::Error("Truck stuck at {}", "gate");
        ASSERT_EQ(inner.lines().size(), 3u);
        EXPECT_EQ(inner.lines()[0].level, Log::Level::Info);
        EXPECT_EQ(inner.lines()[0].text, "Hay bales: 3");
        EXPECT_EQ(inner.lines()[1].level, Log::Level::Warning);
        EXPECT_EQ(inner.lines()[2].level, Log::Level::Error);
        EXPECT_EQ(inner.Matching("Truck").size(), 1u);
    }
    EXPECT_EQ(outer.lines().size(), 3u) << "captures nest";

    std::ifstream file(folder / "farm.log");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("[warning] Barn door open"), std::string::npos);
    EXPECT_NE(text.str().find("[error] Truck stuck at gate"), std::string::npos);
    Log::SetConsoleLevel(Log::Level::Info);
    fs::remove_all(folder);
}

namespace {

std::uintmax_t LogBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
    return bytes;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(LogTest, InfoLinesWaitInTheBufferAndAWarningTakesThemAlong) {
    Log::SetConsole(false);
    TempFolder folder("farm-log");
    Log::OpenFile(folder.path());
    Log::Info("Interstitial pacing: 12.5 s left");
    EXPECT_EQ(FileText(folder / "farm.log").find("pacing"), std::string::npos);
    Log::Warning("Barn door open");
    const std::string text = FileText(folder / "farm.log");
    EXPECT_NE(text.find("[info] Interstitial pacing: 12.5 s left"), std::string::npos);
    EXPECT_NE(text.find("[warning] Barn door open"), std::string::npos);
}

TEST(LogTest, TheLogFilesOfADataFolderTakeAtMostTenMegabytes) {
    Log::SetConsole(false);
    TempFolder folder("farm-log");
    Log::OpenFile(folder.path());
    const std::string padding(150, '.');
    for (int i = 0; i < 100000; ++i) Log::Info("Frame {} paced {}", i, padding);
    Log::Warning("the last line");
    EXPECT_LE(LogBytes(folder.path()), 10'000'000u);
    EXPECT_GT(LogBytes(folder.path()), 8'000'000u) << "the older files are kept";
    EXPECT_NE(FileText(folder / "farm.log").find("the last line"), std::string::npos);
}

namespace {

using namespace std::chrono_literals;

// A log file driven by the frame, on a clock the test steps.
class FrameLog : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Open(folder.path());
    }
    void TearDown() override { Log::CloseFile(); }

    void Open(const fs::path& dataFolder, std::uintmax_t storeReserve = 4'000'000) {
        Log::FileSettings settings;
        settings.flushing = Log::Flushing::Frame;
        settings.clock = [now = now] { return *now; };
        settings.storeReserve = storeReserve;
        Log::OpenFile(dataFolder, settings);
    }
    // One frame of `length`: the clock moves on, then the frame ends.
    void Frame(std::chrono::steady_clock::duration length) {
        *now += length;
        Log::Tick();
    }
    std::string Text() const { return FileText(folder / "farm.log"); }

    TempFolder folder{"farm-log"};
    std::shared_ptr<std::chrono::steady_clock::time_point> now =
        std::make_shared<std::chrono::steady_clock::time_point>();
};

std::size_t Count(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

}  // namespace

// A crash loses at most the last second of the log.
TEST_F(FrameLog, InfoLinesReachTheFileOnceASecondHasPassed) {
    Log::Info("Hay producer made bale {}", 1);
    Frame(900ms);
    EXPECT_EQ(Text().find("made bale 1"), std::string::npos) << "still in the buffer";
    Frame(100ms);
    EXPECT_NE(Text().find("[info] Hay producer made bale 1"), std::string::npos);
    Log::Info("Hay producer made bale {}", 2);
    Frame(999ms);
    EXPECT_EQ(Text().find("made bale 2"), std::string::npos);
    Frame(1ms);
    EXPECT_NE(Text().find("made bale 2"), std::string::npos);
}

// A line written every frame reaches the file once a second with the number folded into it;
// every other line reaches it whole, and a capture (as the console) sees every line.
TEST_F(FrameLog, ALineOfEveryFrameReachesTheFileOnceASecondWithItsCount) {
    Log::Capture capture;
    constexpr int FRAMES = 60 * 60;  // a minute at 60 frames a second
    for (int frame = 0; frame < FRAMES; ++frame) {
        Log::Info("Interstitial Timer: {}", frame);
        if (frame % 600 == 0) Log::Info("Area {} opened", frame / 600);
        // Two lines alike in one frame are two events, not a per-frame line.
        if (frame == 900) {
            Log::Info("Worker {} hired", 1);
            Log::Info("Worker {} hired", 2);
        }
        Frame(std::chrono::microseconds(1'000'000 / 60));
    }
    Log::CloseFile();
    const std::string text = Text();
    const std::size_t written = Count(text, "Interstitial Timer: ");
    EXPECT_GE(written, 59u);
    EXPECT_LE(written, 61u) << "once a second";
    std::size_t folded = 0;
    for (auto at = text.find("more like it folded in"); at != std::string::npos;
         at = text.find("more like it folded in", at + 1)) {
        const auto open = text.rfind('(', at);
        folded += std::stoul(text.substr(open + 1, at - open - 1));
    }
    EXPECT_GE(written + folded, FRAMES - 60u) << "every frame's line is counted";
    EXPECT_LE(written + folded, static_cast<std::size_t>(FRAMES));
    EXPECT_NE(text.find("Interstitial Timer: 0\n"), std::string::npos) << "the first is whole";
    for (int area = 0; area < 6; ++area)
        EXPECT_NE(text.find("Area " + std::to_string(area) + " opened\n"), std::string::npos);
    EXPECT_NE(text.find("Worker 1 hired\n"), std::string::npos);
    EXPECT_NE(text.find("Worker 2 hired\n"), std::string::npos);
    EXPECT_EQ(capture.Matching("Interstitial Timer: ").size(), static_cast<std::size_t>(FRAMES));
}

namespace {

// A number that counts how often a line is put together from it.
struct Counted {
    int* formatted;
};

}  // namespace

template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
    template <typename Context>
    auto format(Counted counted, Context& context) const {
        return fmt::formatter<int>::format(++*counted.formatted, context);
    }
};

// A per-frame line the file folds in, which nothing else shows, is not even put together;
// the file still counts it, and a warning from the same place is written whole.
TEST_F(FrameLog, AFoldedLineIsCountedWithoutBeingPutTogether) {
    int formatted = 0;
    for (int frame = 0; frame < 50; ++frame) {
        Log::Info("Crowd steered {} times", Counted{&formatted});
        Frame(20ms);
    }
    EXPECT_EQ(formatted, 1) << "only the first line of the second reached the file";
    Log::Info("Crowd steered {} times", Counted{&formatted});
    Log::CloseFile();
    EXPECT_EQ(formatted, 2);
    EXPECT_NE(Text().find("Crowd steered 1 times\n"), std::string::npos);
    EXPECT_NE(Text().find("Crowd steered 2 times (49 more like it folded in)"), std::string::npos);
}

// A capture from a level up keeps only the lines of that level and above; a capture of every
// line beside it still sees them all, the info lines put together for it.
TEST(LogTest, ACaptureFromALevelUpKeepsOnlyThoseLines) {
    Log::SetConsole(false);
    Log::CloseFile();  // as in the simulator: no file, no console
    Log::Capture warnings(Log::Level::Warning);
    int formatted = 0;
    Log::Info("Hay bales: {}", Counted{&formatted});
    EXPECT_EQ(formatted, 0) << "nothing takes an info line";
    Log::Warning("Barn door open");
    Log::Error("Truck stuck");
    {
        Log::Capture all;
        Log::Info("Hay bales: {}", Counted{&formatted});
        EXPECT_EQ(all.lines().size(), 1u);
    }
    ASSERT_EQ(warnings.lines().size(), 2u);
    EXPECT_EQ(warnings.lines()[0].text, "Barn door open");
    EXPECT_EQ(warnings.lines()[1].level, Log::Level::Error);
    EXPECT_EQ(formatted, 1);
}

// On a small disk the log leaves the saved state its room: the older files go first, then
// the file stops, and every save still lands.
TEST_F(FrameLog, OnASmallDiskTheLogGivesWayToTheSaves) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a small disk needs a small mount, and a browser has no mounts";
#else
    if (geteuid() != 0) GTEST_SKIP() << "a small disk needs a small mount, and so root";
    TempFolder disk("farm-disk");
    if (mount("tmpfs", disk.path().c_str(), "tmpfs", 0, "size=6m") != 0)
        GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
    Open(disk.path(), 5'000'000);
    Log::Capture capture;
    {
        auto store = SaveStore::OpenFile(disk / "save.db");
        const std::string padding(150, '.');
        for (int i = 0; i < 100'000; ++i) {
            Log::Info("Hay producer made bale {} {}", i, padding);
            store->SetString("area" + std::to_string(i % 200), padding + std::to_string(i));
            if (i % 1000 == 0) Frame(1s);
        }
        store->WaitDurable();
        EXPECT_FALSE(store->SavesFailing());
    }
    EXPECT_TRUE(capture.Contains("The log file stops here"));
    for (int older = 1; older <= 4; ++older)
        EXPECT_FALSE(fs::exists(disk / ("farm." + std::to_string(older) + ".log")));
    EXPECT_LT(fs::file_size(disk / "farm.log"), 1'500'000u);
    auto store = SaveStore::OpenFile(disk / "save.db");
    EXPECT_EQ(store->GetString("area7"), std::string(150, '.') + "99807");
    store.reset();
    Log::CloseFile();
    umount2(disk.path().c_str(), MNT_DETACH);
#endif
}
