// Runs the game in its window: a person plays until the window closes. With a screenshot file
// it runs offscreen instead (no display needed), plays `seconds` of game time at a steady
// 30 frames a second (the bot at the pointer when asked) and writes the last frame as a PNG.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace WindowRunner {

int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace WindowRunner
