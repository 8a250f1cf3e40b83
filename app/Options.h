// What the command line asks of a run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct Options {
    bool headless = false;
    double seconds = 10.0;  // headless and screenshots: game time to run
    // The fixed duration of every frame: headless 0.02 s, a screenshot 1/30 s when not given.
    std::optional<double> frameTime;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;  // else found next to the executable
    std::string scene;                 // a scene of the build list to open instead of the first
    std::string sandbox;               // the sandbox profile: a name in assets/sandbox/ or a file
    bool bot = false;                  // a bot plays (headless, or in the window)
    std::filesystem::path screenshot;  // offscreen: the PNG written after `seconds`
    unsigned seed = 1;                 // the random source of the run
    // The window's size in pixels: a phone held upright by default.
    int width = 540;
    int height = 960;

    static constexpr double HEADLESS_FRAME = 0.02;
    static constexpr double SCREENSHOT_FRAME = 1.0 / 30.0;
    // The most frames a run plays (about 231 days of game time at 0.02 s).
    static constexpr long MAX_FRAMES = 1'000'000'000;
    // The window's sides, in pixels, from a small phone's to a large screen's.
    static constexpr int MIN_SIDE = 120;
    static constexpr int MAX_SIDE = 4096;

    // An error in words when a value is out of range or options do not go together, else empty.
    std::string Check() const;
    // The duration of every frame: the one given, else the run's own.
    double FrameTime() const;
    // The frames a run plays; for options that Check accepts.
    long Frames() const;

    // Whether `text` is a number as the command line takes them: plain decimal digits, with a
    // sign, a decimal point and an exponent ("90", "-1", "0.5", "2e17") when `whole` is false;
    // no spaces, no hexadecimal, no "inf" or "nan".
    static bool IsPlainDecimal(std::string_view text, bool whole);
};
