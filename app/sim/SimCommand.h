// `farm sim` and `farm sim compare`: the simulator's commands as the command line calls them.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/sim/SimOptions.h"
#include "app/sim/SimPool.h"

namespace SimCommand {

inline constexpr int OK = 0;
inline constexpr int FAILED = 1;
inline constexpr int BAD_OPTIONS = 2;

// Plays every install in child processes of this executable, writes the report into the out
// folder and prints the simulator's speed. `install` >= 0 plays that one install instead
// (the child's side).
int Run(const SimOptions& options, int install, std::ostream& out, std::ostream& err);
// Writes the report of the installs that left a result, once they have all ended, and prints
// the simulator's speed; FAILED when an install did not finish.
int Report(const SimOptions& options, const SimPool::Outcome& outcome, std::ostream& out,
           std::ostream& err);

// Reads A/report.json and B/report.json and writes compare.html into `outFolder`.
int Compare(const std::filesystem::path& a, const std::filesystem::path& b,
            const std::filesystem::path& outFolder, std::ostream& out, std::ostream& err);

}  // namespace SimCommand
