// Log lines as a capture and the log file in the data folder show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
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
