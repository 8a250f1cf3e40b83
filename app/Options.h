// What the command line asks of a run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    float seconds = 10.0f;    // headless and screenshots: game time to run
    float frameTime = 0.02f;  // headless: the fixed duration of every frame
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;  // else found next to the executable
    std::string scene;                 // a scene of the build list to open instead of the first
    std::string sandbox;               // the sandbox profile: a name in assets/sandbox/ or a file
    bool bot = false;                  // a bot plays (headless, or in the window)
    std::filesystem::path screenshot;  // offscreen: the PNG written after `seconds`
    unsigned seed = 1;                 // the random source of the run

    // The most frames a headless run plays (about 231 days of game time at 0.02 s).
    static constexpr long MAX_FRAMES = 1'000'000'000;

    // An error in words when a value is out of range, else empty.
    std::string Check() const;
    // The frames a headless run plays; for options that Check accepts.
    long Frames() const;
};
