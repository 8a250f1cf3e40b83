#include "app/sim/SimCommand.h"

#include <spdlog/fmt/fmt.h>

#include <fstream>
#include <ostream>

#include "app/AppLifecycle.h"
#include "app/sim/BalanceReport.h"

namespace SimCommand {

int Run(const SimOptions& options, int install, std::ostream& out, std::ostream& err) {
    if (auto problem = AppLifecycle::ChooseAssets(options.assets)) {
        err << *problem << "\n";
        return BAD_OPTIONS;
    }
    if (std::string problem = options.Check(); !problem.empty()) {
        err << problem << "\n";
        return BAD_OPTIONS;
    }
    if (install >= 0) return SimPool::PlayChild(options, install, out, err);

    std::error_code failure;
    std::filesystem::create_directories(options.out, failure);
    if (failure) {
        err << "Cannot make the folder " << options.out.string() << ": " << failure.message()
            << "\n";
        return BAD_OPTIONS;
    }
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        err << "Cannot find this program's own file: " << failure.message() << "\n";
        return FAILED;
    }
    return Report(options, SimPool::Run(self, options, err), out, err);
}

int Report(const SimOptions& options, const SimPool::Outcome& outcome, std::ostream& out,
           std::ostream& err) {
    int failed = 0;
    std::vector<BalanceReport::Json> results = BalanceReport::ReadResults(options, failed);
    for (int index : outcome.failed) err << "Install " << index << " did not finish\n";
    if (results.empty()) {
        err << "No install finished; there is no report\n";
        return FAILED;
    }
    BalanceReport::Write(options.out, BalanceReport::Figures(options, results, failed));
    out << fmt::format(
        "{} installs, {:.0f} game hours in {:.1f} s on {} processes: {:.0f} game "
        "hours per second\n",
        options.players, outcome.gameHours, outcome.wallSeconds, outcome.jobs,
        outcome.wallSeconds > 0 ? outcome.gameHours / outcome.wallSeconds : 0.0);
    out << "Report: " << (options.out / "report.html").string() << "\n";
    return failed == 0 ? OK : FAILED;
}

int Compare(const std::filesystem::path& a, const std::filesystem::path& b,
            const std::filesystem::path& outFolder, std::ostream& out, std::ostream& err) {
    BalanceReport::Json figures[2];
    const std::filesystem::path* folders[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(*folders[i] / "report.json");
        figures[i] = BalanceReport::Json::parse(in, nullptr, false);
        if (figures[i].is_discarded() || !figures[i].contains("timeline")) {
            err << "There is no readable report.json in " << folders[i]->string() << "\n";
            return BAD_OPTIONS;
        }
    }
    std::error_code failure;
    std::filesystem::create_directories(outFolder, failure);
    std::ofstream(outFolder / "compare.html", std::ios::binary) << BalanceReport::CompareHtml(
        figures[0], figures[1], a.filename().string(), b.filename().string());
    out << "Comparison: " << (outFolder / "compare.html").string() << "\n";
    return OK;
}

}  // namespace SimCommand
