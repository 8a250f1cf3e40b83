// Runs the game in its window: a person plays until the window closes. With a screenshot file
// it runs offscreen instead (no display needed), plays `seconds` of game time in frames of
// `--frame-time` (1/30 s by default; the bot at the pointer when asked), drawing only the last
// second of them, and writes the last frame as a PNG (also when a quit request ends it early).
// A program built without the window links NoWindowRunner.cpp's form instead, which plays
// nothing and says to run with --headless.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace WindowRunner {

int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace WindowRunner
