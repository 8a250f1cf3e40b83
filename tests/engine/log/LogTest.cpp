// Log lines as a capture and the log file in the data folder show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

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
