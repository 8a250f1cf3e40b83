// Plays the installs of a simulation in child processes, as many at once as there are cores,
// and shows its progress (installs done, game hours per second, time left): a bar redrawn in
// place on a terminal, else one line a minute, so that a log file stays readable.
//
// Processes, not threads: the engine keeps a world per thread, but the service singletons'
// live instances and the log's sinks are shared by the whole process, so two worlds in one
// process would see each other's ad manager and write into each other's log.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/sim/SimOptions.h"

namespace SimPool {

struct Outcome {
    std::filesystem::path program;  // what played the installs
    std::vector<int> failed;        // installs whose process did not end well
    double gameHours = 0.0;
    double wallSeconds = 0.0;
    int jobs = 0;
};

// The program that plays the installs for the simulator running as `self`: the game's
// command line without the window (farm-headless) where it stands next to `self`, which
// starts sooner; else `self`.
std::filesystem::path InstallProgram(const std::filesystem::path& self);

// Runs `executable sim --install I ...` for every install of the options' shard (all of them
// when there is none); `progressOut` gets the bar when `terminal`, else a line a minute.
Outcome Run(const std::filesystem::path& executable, const SimOptions& options,
            std::ostream& progressOut, bool terminal);

// The child's side: plays install `index` and writes "progress <game seconds>" lines to
// `out` as it goes. Returns the exit code.
int PlayChild(const SimOptions& options, int index, std::ostream& out, std::ostream& err);

}  // namespace SimPool
