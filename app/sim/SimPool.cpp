/*
 * Plays a study's installs in child processes, a limited number at a time, and follows them
 * through pipes. Run() keeps the pool full, waits on the pipes, and reaps a child once its output
 * has ended. PlayChild() is the other end: it plays one install and writes "progress <seconds>"
 * lines, which Drain() reads to estimate speed and time left. The results themselves do not pass
 * through the pipe.
 */
#include "app/sim/SimPool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>

#include "app/sim/InstallPlay.h"
#include "engine/log/Log.h"

extern char** environ;

namespace SimPool {
namespace {

// A running install. The parent owns `pipe`, the read end of the child's output, and closes it
// when that output ends; `seconds` is the last game time reported.
struct Child {
    int index = 0;
    pid_t pid = -1;
    int pipe = -1;
    std::string pending;  // output not yet ended by a newline
    double seconds = 0.0;
};

// The child gets the number of its install in the whole study, but no --shard, --check or --jobs,
// as it plays just that one. fmt's "{}" writes the shortest text that reads back as the same
// number, so hours and frame time arrive unchanged.
std::vector<std::string> ChildArguments(const std::filesystem::path& executable,
                                        const SimOptions& o, int index) {
    std::vector<std::string> args{executable.string()};
    if (o.assets) args.insert(args.end(), {"--assets", o.assets->string()});
    args.insert(args.end(),
                {"sim", "--install", std::to_string(index), "--players", std::to_string(o.players),
                 "--hours", fmt::format("{}", o.hours), "--sessions", std::to_string(o.sessions),
                 "--seed", std::to_string(o.seed), "--out", o.out.string(), "--frame-time",
                 fmt::format("{}", o.frameTime)});
    if (!o.sandbox.empty()) args.insert(args.end(), {"--sandbox", o.sandbox});
    if (!o.layout.empty()) args.insert(args.end(), {"--layout", o.layout.string()});
    return args;
}

bool Spawn(const std::filesystem::path& executable, const SimOptions& options, Child& child) {
    int fds[2];
    // Close-on-exec keeps children started later from inheriting this pipe. The copy made onto
    // standard output below does not carry the flag, so it stays open in the child.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> args = ChildArguments(executable, options, child.index);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // argv points into the strings of `args`, which must stay unchanged until the spawn has
    // returned.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int failed =
        posix_spawn(&child.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go: while it is open, reading never reports the
    // end of the output.
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        return false;
    }
    child.pipe = fds[0];
    return true;
}

// Reads what the child wrote; false once its output has ended.
bool Drain(Child& child) {
    char buffer[4096];
    // Reads once per call, since a second read could block while the child is still playing.
    ssize_t got = read(child.pipe, buffer, sizeof buffer);
    if (got <= 0) return false;
    child.pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t end;
    // A read may stop in the middle of a line: "progress 6" followed by "0\n" must give 60, not 6,
    // so only complete lines are used. Lines that do not start with "progress " are dropped.
    while ((end = child.pending.find('\n')) != std::string::npos) {
        std::string line = child.pending.substr(0, end);
        child.pending.erase(0, end + 1);
        if (line.rfind("progress ", 0) == 0) child.seconds = std::stod(line.substr(9));
    }
    return true;
}

std::string ProgressText(int done, int total, double gameHours, double wallSeconds,
                         double allHours) {
    // With 100 of 300 game hours played in 50 s the rate is 2 per second and 100 s are left.
    // Before any progress both are 0.
    double rate = wallSeconds > 0 ? gameHours / wallSeconds : 0.0;
    double left = rate > 0 ? (allHours - gameHours) / rate : 0.0;
    return fmt::format("{}/{} installs  {:.0f} game-h/s  {:.0f}s left", done, total, rate, left);
}

void DrawBar(std::ostream& out, const std::string& text, double gameHours, double allHours) {
    constexpr int WIDTH = 30;
    // At 75 of 300 hours this fills 7 of the 30 places, the fraction being cut off.
    int filled = std::clamp(static_cast<int>(WIDTH * gameHours / allHours), 0, WIDTH);
    // The return to the line's start overwrites the previous bar, and the trailing spaces cover
    // the end of a slightly longer one.
    out << '\r' << '[' << std::string(filled, '#') << std::string(WIDTH - filled, '.') << "] "
        << text << "   " << std::flush;
}

}  // namespace

// Prefers an executable "farm-headless" next to this program and falls back to this program
// itself. The error code keeps an absent file from throwing.
std::filesystem::path InstallProgram(const std::filesystem::path& self) {
    std::filesystem::path headless = self.parent_path() / "farm-headless";
    std::error_code failure;
    bool found =
        std::filesystem::is_regular_file(headless, failure) && access(headless.c_str(), X_OK) == 0;
    return found ? headless : self;
}

Outcome Run(const std::filesystem::path& executable, const SimOptions& options,
            std::ostream& progressOut, bool terminal) {
    Outcome outcome;
    // Kept so that a shard's file can name the version of the program that played the installs.
    outcome.program = executable;
    // A shard plays its own share of the installs, by their numbers in the whole study.
    const SimShard share = options.shard.value_or(SimShard{});
    const int end = share.End(options.players);
    const int installs = end - share.First(options.players);
    // hardware_concurrency() may return 0 when the number is unknown.
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    outcome.jobs = std::min(installs, options.jobs > 0 ? options.jobs : cores);
    const auto start = std::chrono::steady_clock::now();
    const double allHours = installs * options.hours;
    double doneHours = 0.0;
    int next = share.First(options.players), done = 0;
    std::vector<Child> running;
    // A log file's first line comes after a minute, as every later one.
    auto lastDraw = terminal ? start - std::chrono::seconds(1) : start;
    while (done < installs) {
        while (next < end && static_cast<int>(running.size()) < outcome.jobs) {
            Child child;
            child.index = next++;
            if (Spawn(executable, options, child)) {
                running.push_back(std::move(child));
            } else {
                // An install that could not be started counts as done as well as failed; otherwise
                // the loop would wait for it forever.
                outcome.failed.push_back(child.index);
                ++done;
            }
        }
        // fds[i] belongs to running[i], so the loop below removes from both at the same index and
        // does not advance after a removal.
        std::vector<pollfd> fds;
        fds.reserve(running.size());
        for (const Child& child : running) fds.push_back({child.pipe, POLLIN, 0});
        // The timeout lets the progress be redrawn while no child writes anything.
        poll(fds.data(), fds.size(), 200);
        for (std::size_t i = 0; i < running.size();) {
            Child& child = running[i];
            // A pipe closed with nothing left to read reports POLLHUP without POLLIN, so both have
            // to lead to Drain(), which then sees the end.
            if ((fds[i].revents & (POLLIN | POLLHUP)) && !Drain(child)) {
                close(child.pipe);
                int status = 0;
                waitpid(child.pid, &status, 0);
                // A child ended by a signal has no exit status and counts as failed too.
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    outcome.failed.push_back(child.index);
                doneHours += options.hours;
                ++done;
                fds.erase(fds.begin() + static_cast<long>(i));
                running.erase(running.begin() + static_cast<long>(i));
                continue;
            }
            ++i;
        }
        double runningHours = 0.0;
        for (const Child& child : running) runningHours += child.seconds / 3600.0;
        auto now = std::chrono::steady_clock::now();
        outcome.wallSeconds = std::chrono::duration<double>(now - start).count();
        const auto every = terminal ? std::chrono::milliseconds(200) : std::chrono::minutes(1);
        // The second condition draws the bar once more when the last install ends, even if the
        // previous drawing was less than 200 ms ago.
        if (now - lastDraw > every || (terminal && done == installs)) {
            const double played = doneHours + runningHours;
            const std::string text =
                ProgressText(done, installs, played, outcome.wallSeconds, allHours);
            if (terminal) {
                DrawBar(progressOut, text, played, allHours);
            } else {
                progressOut << text << std::endl;
            }
            lastDraw = now;
        }
    }
    if (terminal) progressOut << "\n";
    // Children end in no fixed order; sorting lists the failures by install number.
    std::sort(outcome.failed.begin(), outcome.failed.end());
    outcome.gameHours = doneHours;
    return outcome;
}

int PlayChild(const SimOptions& options, int index, std::ostream& out, std::ostream& err) {
    Log::SetConsole(false);
    try {
        // std::endl flushes each line, so the parent sees progress as it happens and not when a
        // buffer fills.
        InstallPlay::Play(options, index,
                          [&out](double seconds) { out << "progress " << seconds << std::endl; });
    } catch (const std::exception& failure) {
        err << "Install " << index << ": " << failure.what() << "\n";
        // The parent sees this non-zero exit status and lists the install as failed.
        return 1;
    }
    return 0;
}

}  // namespace SimPool
