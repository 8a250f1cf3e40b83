// Crash safety of the saved state: the game plays with its bot on one data folder and is
// killed with SIGKILL at random moments, many times; every few runs one is left to finish.
// After each run the store file is read as the next start would read it, and:
//   - it opens as a store (nothing is moved aside);
//   - no key that was there before has gone;
//   - what only grows (ad counts, revenue, play time, level, workers, upgrade levels, the pack
//     price) has not fallen, what is written once (the user id, the character) has not
//     changed, and an open area has not closed again;
//   - progress (the wallet plus the prices of the areas paid for) has not fallen: money can
//     fall now, but only into an area;
//   - after a run that finished, the store holds the wallet the game showed at its end, and
//     every interstitial its journal shows was counted (but the last, which may still have
//     been open when the run ended).
//
//   crash_harness --game FARM --dir DATA --kills N [--seed S] [--run-ms MS] [--farm FILE]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/FarmCounts.h"
#include "content/FarmLayout.h"
#include "engine/store/internal/StoreDatabase.h"
#include "engine/text/NumberText.h"
#include "game/production/MoneyManager.h"
#include "tests/endurance/DataFolderReset.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, SavedValue>;

struct Settings {
    fs::path game;
    fs::path dir;
    fs::path farm = FarmLayout::DefaultFile();
    int kills = 30;
    unsigned seed = 1;
    int runMs = 400;  // a killed run is killed within this many milliseconds of its start
};

bool ReadSnapshot(const fs::path& file, Snapshot& snapshot, std::string& failure) {
    snapshot.clear();
    if (!fs::exists(file)) return true;
    StoreDatabase::Problem problem;
    auto database = StoreDatabase::OpenReadOnly(file, {}, problem);
    // A run killed before its first commit leaves a file with nothing in it yet: no progress
    // was saved, so none can be lost.
    if (!database && problem.fault == StoreDatabase::Fault::Unavailable &&
        problem.text == "the file holds no saved state yet")
        return true;
    bool read = database && database->ReadAll(
                                [&](std::string key, SavedValue value) {
                                    snapshot[std::move(key)] = std::move(value);
                                },
                                problem);
    if (!read) failure = problem.text;
    return read;
}

double Number(const Snapshot& s, const std::string& key) {
    auto found = s.find(key);
    if (found == s.end()) return 0.0;
    if (auto* i = std::get_if<std::int32_t>(&found->second)) return *i;
    if (auto* f = std::get_if<float>(&found->second)) return *f;
    return NumberText::ParseGeneral(std::get<std::string>(found->second)).value_or(0.0);
}

std::string Text(const Snapshot& s, const std::string& key) {
    auto found = s.find(key);
    if (found == s.end()) return {};
    if (auto* text = std::get_if<std::string>(&found->second)) return *text;
    return {};
}

double Progress(const Snapshot& s, const std::vector<AreaEntry>& areas) {
    double progress = Number(s, "Money");
    for (const AreaEntry& area : areas)
        if (s.count(area.id)) progress += static_cast<double>(area.price);
    return progress;
}

// What went wrong between two snapshots, one line each; empty when nothing did.
std::vector<std::string> Compare(const Snapshot& before, const Snapshot& after,
                                 const std::vector<AreaEntry>& areas) {
    std::vector<std::string> faults;
    for (const auto& [key, value] : before)
        if (!after.count(key)) faults.push_back("the key \"" + key + "\" disappeared");
    for (const char* key :
         {"TotalViewedInterstitialAds", "TotalViewedRewardedAds", "TotalRevenue",
          "TimeFinishedLevel", "FakeLevel", "Worker", "HayLevel", "IncreaseLevel", "PackPrice"})
        if (Number(after, key) < Number(before, key))
            faults.push_back(std::string("\"") + key + "\" fell from " +
                             std::to_string(Number(before, key)) + " to " +
                             std::to_string(Number(after, key)));
    for (const char* key : {"UserID", "Character"})
        if (before.count(key) && after.count(key) && before.at(key) != after.at(key))
            faults.push_back(std::string("\"") + key + "\" changed");
    for (const AreaEntry& area : areas)
        if (Text(before, area.id) == area.id && Text(after, area.id) != area.id)
            faults.push_back("the open area \"" + area.id + "\" closed again");
    if (Progress(after, areas) < Progress(before, areas))
        faults.push_back("progress fell from " + std::to_string(Progress(before, areas)) + " to " +
                         std::to_string(Progress(after, areas)));
    return faults;
}

// Starts the game with the bot; its output goes to `output`.
pid_t StartGame(const Settings& settings, int run, double seconds, const fs::path& output) {
    std::vector<std::string> args{settings.game.string(),
                                  "--headless",
                                  "--bot",
                                  "--seconds",
                                  std::to_string(seconds),
                                  "--data-dir",
                                  settings.dir.string(),
                                  "--seed",
                                  std::to_string(settings.seed + run)};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

std::string ShownWallet(const fs::path& output) {
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Wallet: ", 0) == 0) return line.substr(8);
    return {};
}

// Interstitials the run's journal shows.
int InterstitialsShown(const fs::path& dir) {
    std::ifstream in(dir / "journal.jsonl");
    std::string line;
    int shown = 0;
    while (std::getline(in, line))
        if (line.find(R"("service":"interstitial","call":"ShowAd")") != std::string::npos) ++shown;
    return shown;
}

bool Parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--game")
            s.game = value;
        else if (name == "--dir")
            s.dir = value;
        else if (name == "--farm")
            s.farm = value;
        else if (name == "--kills")
            s.kills = std::stoi(value);
        else if (name == "--seed")
            s.seed = static_cast<unsigned>(std::stoul(value));
        else if (name == "--run-ms")
            s.runMs = std::stoi(value);
        else
            return false;
    }
    return !s.game.empty() && !s.dir.empty() && s.kills > 0 && s.runMs > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!Parse(argc, argv, settings)) {
        std::cerr << "usage: crash_harness --game FARM --dir DATA --kills N [--seed S] "
                     "[--run-ms MS] [--farm FILE]\n";
        return 2;
    }
    std::ifstream farmIn(settings.farm);
    std::stringstream farmText;
    farmText << farmIn.rdbuf();
    const std::vector<AreaEntry> areas = Areas(farmText.str());
    if (std::string problem; !ResetDataFolder(settings.dir, problem)) {
        std::cerr << problem << "\n";
        return 2;
    }
    const fs::path store = settings.dir / "save.db";
    const fs::path output = settings.dir / "run-output.txt";

    std::mt19937 random(settings.seed);
    Snapshot before, after;
    int faults = 0, kills = 0, finished = 0, run = 0;
    const auto start = std::chrono::steady_clock::now();
    while (kills < settings.kills) {
        // One run in five plays to its end: a short run, so that it ends before a kill would.
        const bool finishes = run % 5 == 4;
        if (finishes)
            for (const auto& entry : fs::directory_iterator(settings.dir))
                if (entry.path().filename().string().rfind("journal", 0) == 0)
                    fs::remove(entry.path());
        pid_t pid = StartGame(settings, run, finishes ? 600.0 : 36000.0, output);
        if (pid < 0) {
            std::cerr << "cannot start " << settings.game << "\n";
            return 2;
        }
        int status = 0;
        if (!finishes) {
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<int>(0, settings.runMs * 1000)(random)));
            kill(pid, SIGKILL);
        }
        waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status);
        kills += killed ? 1 : 0;
        finished += killed ? 0 : 1;

        std::string failure;
        std::vector<std::string> found;
        if (!ReadSnapshot(store, after, failure))
            found.push_back("the store does not open: " + failure);
        for (const auto& entry : fs::directory_iterator(settings.dir))
            if (entry.path().filename().string().find(".broken-") != std::string::npos)
                found.push_back("the store was moved aside: " + entry.path().string());
        if (found.empty()) {
            found = Compare(before, after, areas);
            if (!killed) {
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    found.push_back("a run that was not killed ended with status " +
                                    std::to_string(status));
                std::string shown = ShownWallet(output);
                std::string saved =
                    MoneyManager::DisplayText(static_cast<int>(Number(after, "Money")));
                int counted = static_cast<int>(Number(after, "TotalViewedInterstitialAds") -
                                               Number(before, "TotalViewedInterstitialAds"));
                int shownAds = InterstitialsShown(settings.dir);
                if (counted > shownAds || counted < shownAds - 1)
                    found.push_back("the journal shows " + std::to_string(shownAds) +
                                    " interstitials, the store counted " + std::to_string(counted));
                if (shown != saved)
                    found.push_back("the game showed the wallet " + shown.append(" at its end, ") +
                                    "the store holds " + saved);
            }
        }
        for (const std::string& fault : found)
            std::cerr << "run " << run << (killed ? " (killed): " : " (finished): ") << fault
                      << "\n";
        faults += static_cast<int>(found.size());
        if (faults > 20) break;
        before = after;
        ++run;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << kills << " kills and " << finished << " finished runs in " << seconds
              << " s; wallet " << Number(before, "Money") << ", progress "
              << Progress(before, areas) << ", " << before.size() << " keys; " << faults
              << " faults\n";
    return faults == 0 ? 0 : 1;
}
