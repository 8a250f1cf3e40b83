// Runs the game without a window: the build list with fixed frame times, as fast as it can.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace HeadlessRunner {

// Exit codes of a run.
inline constexpr int OK = 0;
inline constexpr int FAILED = 1;  // an unexpected failure, named on the error output
inline constexpr int BAD_OPTIONS = 2;
inline constexpr int NO_DATA_FOLDER = 3;
inline constexpr int NO_ASSETS = 4;
inline constexpr int BROKEN_FARM = 5;
// The run played to its end, but some of its changes could not be saved (or no store file
// could be used at all in the data folder).
inline constexpr int UNSAVED_CHANGES = 6;
// The window cannot open: no display or no GL context, or the program was built without one.
inline constexpr int NO_WINDOW = 7;
// The screenshot's file cannot be written (a folder that is not there or not writable, a full
// disk); the run played and saved as usual.
inline constexpr int SCREENSHOT_UNWRITTEN = 8;

// Chooses the assets, prepares the data folder, loads the farm's layout, plays `seconds` of
// game time (with the bot at the pointer when asked), ends the run in order
// (AppLifecycle::Shutdown) and prints to `out` what a player sees of the farm (with the bot)
// and the data folder. Errors go to `err`; returns the exit code.
int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace HeadlessRunner
