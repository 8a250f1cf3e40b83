// The command line's numbers and frames: plain decimal only, a run of exactly the frame limit
// and a run of no seconds are playable, a screenshot takes its own frame time unless one is
// given, and the window's sides stay between a small phone's and a large screen's.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, NumbersArePlainDecimal) {
    const struct {
        const char* text;
        bool number, whole;
    } cases[] = {
        {"90", true, true},      {"0", true, true},      {"0.5", true, false},
        {".5", true, false},     {"5.", true, false},    {"-1", true, false},
        {"+2", true, false},     {"2e17", true, false},  {"1E-30", true, false},
        {"1e+06", true, false},  {"", false, false},     {" 5", false, false},
        {"5 ", false, false},    {"0x10", false, false}, {"0x1p-4", false, false},
        {"inf", false, false},   {"nan", false, false},  {"1e", false, false},
        {".", false, false},     {"-", false, false},    {"1,5", false, false},
        {"1.5.2", false, false}, {"5\n", false, false},  {"١", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Options::IsPlainDecimal(c.text, false), c.number) << '"' << c.text << '"';
        EXPECT_EQ(Options::IsPlainDecimal(c.text, true), c.whole) << '"' << c.text << '"';
    }
}

TEST(Options, ARunOfExactlyTheFrameLimitAndARunOfNoSecondsArePlayable) {
    Options limit;
    limit.seconds = 20'000'000.0;  // at 0.02 s a frame
    EXPECT_EQ(limit.Check(), "");
    EXPECT_EQ(limit.Frames(), Options::MAX_FRAMES);
    limit.seconds += 0.02;
    EXPECT_NE(limit.Check(), "");

    Options none;
    none.seconds = 0.0;
    EXPECT_EQ(none.Check(), "");
    EXPECT_EQ(none.Frames(), 0);

    Options ten;
    ten.seconds = 10.0;
    EXPECT_EQ(ten.Frames(), 500) << "0.02 s ten seconds long, not one frame more";
}

TEST(Options, AScreenshotPlaysAtThirtyFramesASecondUnlessTold) {
    Options shot;
    shot.screenshot = "shot.png";
    shot.seconds = 120.0;
    EXPECT_EQ(shot.Frames(), 3600);
    shot.frameTime = 0.5;
    EXPECT_EQ(shot.Frames(), 240);
    EXPECT_EQ(shot.Check(), "");
    shot.headless = true;
    EXPECT_NE(shot.Check().find("--screenshot"), std::string::npos);
}

TEST(Options, TheWindowsSidesStayWithinTheirLimits) {
    const struct {
        int width, height;
        bool accepted;
    } cases[] = {
        {540, 960, true},  {1080, 2400, true}, {1920, 1080, true}, {120, 4096, true},
        {119, 960, false}, {540, 4097, false}, {0, 960, false},    {540, -960, false},
    };
    for (const auto& c : cases) {
        Options window;
        window.width = c.width;
        window.height = c.height;
        EXPECT_EQ(window.Check().empty(), c.accepted) << c.width << " x " << c.height;
    }
}

}  // namespace
