/*
 * Runs the simulator's commands and turns their outcomes into exit codes. Run() settles the
 * options, then either plays a single install as a child process or starts the pool of children
 * and passes its outcome to Report(). Report() writes raw shard results or the full report from
 * what the installs left on disk, so it needs them all to have ended. Merge() and Compare() work
 * on finished folders and play nothing.
 */
#include "app/sim/SimCommand.h"

#include <spdlog/fmt/fmt.h>
#include <unistd.h>

#include <fstream>
#include <ostream>

#include "app/AppLifecycle.h"
#include "app/sim/BalanceReport.h"
#include "app/sim/BalanceTargets.h"
#include "app/sim/ShardResults.h"
#include "app/sim/SimPool.h"

namespace SimCommand {
namespace {

// Counts the installs of the share played, not of the whole study: shard 1/4 of 100 players prints
// 25. With 75 game hours in 25 s the speed is 3; a time of 0 prints 0 instead of dividing by it.
std::string SpeedLine(const SimOptions& options, const SimPool::Outcome& outcome) {
    const SimShard share = options.shard.value_or(SimShard{});
    return fmt::format(
        "{} installs, {:.0f} game hours in {:.1f} s on {} processes: {:.0f} game "
        "hours per second\n",
        share.End(options.players) - share.First(options.players), outcome.gameHours,
        outcome.wallSeconds, outcome.jobs,
        outcome.wallSeconds > 0 ? outcome.gameHours / outcome.wallSeconds : 0.0);
}

// The targets as a table on the console, and each missed one named on the error output.
int CheckTargets(const BalanceReport::Json& figures, std::ostream& out, std::ostream& err) {
    // A missed target appears in the table on `out` and again on `err`, so it still shows when the
    // normal output is redirected. The caller turns the count into the exit code.
    int missed = 0;
    out << "Balance targets (" << figures["run"]["targetsFile"].get<std::string>() << "):\n";
    for (const BalanceReport::Json& target : figures["targets"]) {
        const bool pass = target["pass"].get<bool>();
        out << (pass ? "  pass  " : "  MISS  ") << BalanceTargets::OutcomeLine(target) << "\n";
        if (!pass) {
            err << "Missed target " << BalanceTargets::OutcomeLine(target) << "\n";
            ++missed;
        }
    }
    return missed;
}

}  // namespace

int Run(const SimOptions& asked, int install, std::ostream& out, std::ostream& err) {
    if (auto problem = AppLifecycle::ChooseAssets(asked.assets)) {
        err << *problem << "\n";
        return BAD_OPTIONS;
    }
    SimOptions options = asked;
    // The hours from the targets file are taken before Check(), so they pass the same range test
    // as hours given by hand. The children then get the settled number as their own --hours.
    if (options.check && !options.hoursGiven) {
        const BalanceTargets::Loaded targets = BalanceTargets::Load(options.TargetsFile());
        if (targets.hours > 0) options.hours = targets.hours;
    }
    if (std::string problem = options.Check(); !problem.empty()) {
        err << problem << "\n";
        return BAD_OPTIONS;
    }
    // The child's side leaves here, before the code that makes the out folder and starts the pool;
    // otherwise each child would start a pool of its own.
    if (install >= 0) return SimPool::PlayChild(options, install, out, err);

    std::error_code failure;
    std::filesystem::create_directories(options.out, failure);
    if (failure) {
        err << "Cannot make the folder " << options.out.string() << ": " << failure.message()
            << "\n";
        return BAD_OPTIONS;
    }
    // Linux's link to the running program gives its real path, whatever name or working directory
    // it was started with.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        err << "Cannot find this program's own file: " << failure.message() << "\n";
        return FAILED;
    }
    const std::filesystem::path installs = SimPool::InstallProgram(self);
    return Report(options, SimPool::Run(installs, options, err, isatty(STDERR_FILENO) == 1), out,
                  err);
}

int Report(const SimOptions& options, const SimPool::Outcome& outcome, std::ostream& out,
           std::ostream& err) {
    for (int index : outcome.failed) err << "Install " << index << " did not finish\n";
    // A shard returns before any figures are made, so --check prints no target table for it.
    if (options.shard) {
        const int failed = ShardResults::Write(options, outcome.program);
        out << SpeedLine(options, outcome);
        out << "Shard " << options.shard->Name() << ": "
            << (options.out / ShardResults::FILE_NAME).string() << "\n";
        return failed == 0 ? OK : FAILED;
    }
    int failed = 0;
    std::vector<BalanceReport::Json> results = BalanceReport::ReadResults(options, failed);
    if (results.empty()) {
        err << "No install finished; there is no report\n";
        return FAILED;
    }
    const BalanceReport::Json figures = BalanceReport::Figures(options, results, failed);
    BalanceReport::Write(options.out, figures);
    out << SpeedLine(options, outcome);
    out << "Report: " << (options.out / "report.html").string() << "\n";
    const int missed = options.check ? CheckTargets(figures, out, err) : 0;
    // An unfinished install outranks a missed target: with both, the code is FAILED, since the
    // figures then rest on fewer installs than asked for.
    if (failed > 0) return FAILED;
    return missed > 0 ? TARGETS_MISSED : OK;
}

int Merge(const std::vector<std::filesystem::path>& shards, const std::filesystem::path& outFolder,
          std::ostream& out, std::ostream& err) {
    // OK means the report was written. Installs that did not finish are counted in its figures and
    // do not change the exit code here.
    if (std::string problem = ShardResults::Merge(shards, outFolder); !problem.empty()) {
        err << problem << "\n";
        return BAD_OPTIONS;
    }
    out << "Report: " << (outFolder / "report.html").string() << "\n";
    return OK;
}

int Compare(const std::vector<std::filesystem::path>& runs, const std::filesystem::path& outFolder,
            std::ostream& out, std::ostream& err) {
    if (runs.size() < 2) {
        err << "Compare needs at least two simulations' folders\n";
        return BAD_OPTIONS;
    }
    std::vector<BalanceReport::NamedRun> figures;
    for (const std::filesystem::path& folder : runs) {
        std::ifstream in(folder / "report.json");
        BalanceReport::Json report = BalanceReport::Json::parse(in, nullptr, false);
        // A file that cannot be opened also ends up here, because parsing an unopened stream gives
        // a discarded value.
        if (report.is_discarded() || !report.contains("timeline")) {
            err << "There is no readable report.json in " << folder.string() << "\n";
            return BAD_OPTIONS;
        }
        // Each run is labelled by its folder's own name, and the runs keep the order they were
        // given in.
        figures.push_back({folder.filename().string(), std::move(report)});
    }
    std::error_code failure;
    std::filesystem::create_directories(outFolder, failure);
    std::ofstream(outFolder / "compare.html", std::ios::binary)
        << BalanceReport::CompareHtml(figures);
    out << "Comparison: " << (outFolder / "compare.html").string() << "\n";
    return OK;
}

}  // namespace SimCommand
