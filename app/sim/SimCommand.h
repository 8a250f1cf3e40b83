// `farm sim`, `farm sim merge` and `farm sim compare`: the simulator's commands as the command
// line calls them.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/sim/SimOptions.h"
#include "app/sim/SimPool.h"

namespace SimCommand {

inline constexpr int OK = 0;
inline constexpr int FAILED = 1;
inline constexpr int BAD_OPTIONS = 2;
// --check: the report misses a balance target (a code of its own: the game's end at 8).
inline constexpr int TARGETS_MISSED = 9;

// Plays every install in child processes of this executable, writes the report into the out
// folder and prints the simulator's speed. With a shard it plays that share alone and writes
// its raw results instead of the report. `install` >= 0 plays that one install instead (the
// child's side).
int Run(const SimOptions& options, int install, std::ostream& out, std::ostream& err);
// Writes the report of the installs that left a result, once they have all ended, and prints
// the simulator's speed; FAILED when an install did not finish. With --check it prints the
// balance targets and names each one missed (TARGETS_MISSED).
int Report(const SimOptions& options, const SimPool::Outcome& outcome, std::ostream& out,
           std::ostream& err);

// Merges the raw results of a study's shards (`farm sim --shard K/N`) into the report in
// `outFolder`: the same bytes as the whole study played in one run.
int Merge(const std::vector<std::filesystem::path>& shards, const std::filesystem::path& outFolder,
          std::ostream& out, std::ostream& err);

// Reads report.json of each simulation's folder (two or more) and writes compare.html into
// `outFolder`.
int Compare(const std::vector<std::filesystem::path>& runs, const std::filesystem::path& outFolder,
            std::ostream& out, std::ostream& err);

}  // namespace SimCommand
