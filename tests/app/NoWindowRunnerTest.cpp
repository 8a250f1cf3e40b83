// A program of the game built without the window, asked for one: it says how to play without
// one and ends with the window's own code, having made nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "tests/support/TempFolder.h"

namespace {

struct WindowAsk {
    const char* what;
    bool bot;
    const char* screenshot;
};

class NoWindowRunnerTest : public ::testing::TestWithParam<WindowAsk> {};

TEST_P(NoWindowRunnerTest, SaysToRunHeadlessAndEndsWithTheNoWindowCode) {
    TempFolder temp{"farm-no-window"};
    Options options;
    options.bot = GetParam().bot;
    options.screenshot = GetParam().screenshot;
    options.dataDir = temp.path() / "farm";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(WindowRunner::Run(options, out, err), HeadlessRunner::NO_WINDOW);
    EXPECT_NE(err.str().find("has no window: run it with --headless"), std::string::npos)
        << err.str();
    EXPECT_TRUE(out.str().empty());
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "farm"));
}

INSTANTIATE_TEST_SUITE_P(Asks, NoWindowRunnerTest,
                         ::testing::Values(WindowAsk{"play", false, ""}, WindowAsk{"bot", true, ""},
                                           WindowAsk{"screenshot", false, "farm.png"}),
                         [](const auto& ask) { return std::string(ask.param.what); });

}  // namespace
