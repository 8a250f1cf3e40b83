/*
 * Opens the saved-state file into memory and settles, by the kind of fault met, what becomes of a
 * failing file and whether this session may still save. Open tries the normal way first; on
 * failure it closes the database and clears the shared key map before a fallback fills that map
 * again where it can. The result tells the writer whether it has a database, may try the file
 * again, and must then find it empty.
 */
#include "engine/store/internal/StoreRecovery.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

using Fault = StoreDatabase::Fault;

// Looks at the name itself, not a link's target, so a dangling symbolic link counts as there. A
// path that cannot be queried counts as absent.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// "<file>.broken-20250101-120000", with a count added should that name be taken already, so
// that a second broken file in the same second never takes the place of the first.
fs::path AsideName(const fs::path& file, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".broken-" + stamp;
    fs::path aside = base;
    // A rename can replace an existing target, so a free name is sought first: after the plain
    // name come the endings -2, -3 and so on.
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// Moves the file aside with the log files beside it: a log holds the latest part of its
// database, so the copy moved aside stays whole (and the fresh store would only delete it).
bool MoveAside(const fs::path& file, const fs::path& aside, std::string& failure) {
    // The database goes first: if it cannot be moved, its log still lies beside it under the
    // matching name.
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        failure = error.message();
        return false;
    }
    // SQLite finds a log by the database's name plus the suffix, so the suffix must follow the
    // whole new name.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (Exists(companion)) fs::rename(companion, aside.string() + suffix, error);
    }
    return true;
}

}  // namespace

StoreRecovery::StoreRecovery(fs::path file, std::string name, const SaveStore::Settings& settings,
                             KeyMap& keys)
    : file_(std::move(file)), name_(std::move(name)), settings_(settings), keys_(keys) {}

StoreDatabase::Options StoreRecovery::DatabaseOptions() const {
    return {settings_.busyTimeout, settings_.vfs};
}

StoreRecovery::Opened StoreRecovery::Open() {
    StoreDatabase::Problem problem;
    auto database = StoreDatabase::Open(file_, DatabaseOptions(), problem);
    if (database && Load(*database, problem)) return {{std::move(database)}};
    database.reset();
    // The read may have failed midway; its keys must not mix with what a fallback loads.
    keys_.Clear();
    switch (problem.fault) {
        case Fault::Damaged:
            return Salvage(problem);
        case Fault::Foreign:
            return SetAside(problem);
        default:
            return OpenLater(problem);
    }
}

bool StoreRecovery::Load(StoreDatabase& database, StoreDatabase::Problem& problem) {
    return database.ReadAll(
        [this](std::string key, SavedValue value) { keys_.Put(std::move(key), std::move(value)); },
        problem);
}

StoreRecovery::Opened StoreRecovery::Salvage(const StoreDatabase::Problem& problem) {
    // Must come before the move, as it reads from the original path.
    const auto salvaged = StoreDatabase::Salvage(
        file_, DatabaseOptions(),
        [this](std::string key, SavedValue value) { keys_.Put(std::move(key), std::move(value)); });
    // Held at zero should more keys be recovered than the file had noted: 120 known and 118
    // recovered gives 2, while 118 known and 120 recovered gives 0.
    const std::string lost = salvaged.known < 0
                                 ? "an unknown number"
                                 : std::to_string(std::max(0, salvaged.known - salvaged.recovered));
    const fs::path aside = AsideName(file_, settings_.clock());
    std::string moveFailure;
    if (!MoveAside(file_, aside, moveFailure)) {
        Log::Error(
            "Saved-state store {} is damaged ({}); could not move it aside ({}); recovered {} "
            "keys into memory and lost {}; nothing of this session can be saved",
            name_, problem.text, moveFailure, salvaged.recovered, lost);
        // The damaged file still holds the path, so the writer gets neither a database nor leave
        // to retry.
        return {{nullptr, false, false}};
    }
    Log::Error(
        "Saved-state store {} is damaged ({}); moved it to {}; recovered {} keys into a fresh "
        "store and lost {}",
        name_, problem.text, aside.string(), salvaged.recovered, lost);
    StoreDatabase::Problem freshProblem;
    auto database = StoreDatabase::Open(file_, DatabaseOptions(), freshProblem);
    if (!database) {
        Log::Error(
            "Saved-state store {} could not be made afresh ({}); trying again at the next save",
            name_, freshProblem.text);
        // All keys are queued but not flushed, as there is no file yet. The retry takes only an
        // empty file, since this memory did not come from whatever may lie there by then.
        return {{nullptr, true, true}, true};
    }
    // The fresh file holds none of the recovered keys yet, so all are queued and flushed.
    return {{std::move(database)}, true, true};
}

StoreRecovery::Opened StoreRecovery::SetAside(const StoreDatabase::Problem& problem) {
    const fs::path aside = AsideName(file_, settings_.clock());
    std::string moveFailure;
    if (!MoveAside(file_, aside, moveFailure)) {
        Log::Error(
            "Saved-state store {} could not be read ({}); could not move it aside ({}); "
            "nothing of this session can be saved",
            name_, problem.text, moveFailure);
        return {{nullptr, false, false}};
    }
    StoreDatabase::Problem freshProblem;
    auto database = StoreDatabase::Open(file_, DatabaseOptions(), freshProblem);
    if (!database) {
        Log::Error(
            "Saved-state store {} could not be read ({}); moved it to {}; no new file could be "
            "made ({}); trying again at the next save",
            name_, problem.text, aside.string(), freshProblem.text);
        // Nothing was loaded, so unlike after a salvage there are no keys to queue.
        return {{nullptr, true, true}};
    }
    Log::Error(
        "Saved-state store {} could not be read ({}); moved it to {}; starting a fresh store",
        name_, problem.text, aside.string());
    return {{std::move(database)}};
}

StoreRecovery::Opened StoreRecovery::OpenLater(const StoreDatabase::Problem& problem) {
    if (!Exists(file_)) {
        Log::Error(
            "Saved-state store {} could not be created ({}); playing from memory and trying "
            "again at the next save",
            name_, problem.text);
        return {{nullptr, true, true}};
    }
    StoreDatabase::Problem readProblem;
    auto reader = StoreDatabase::OpenReadOnly(file_, DatabaseOptions(), readProblem);
    if (reader && Load(*reader, readProblem)) {
        Log::Error(
            "Saved-state store {} cannot be written ({}); playing on from its saved state in "
            "memory and trying again at the next save",
            name_, problem.text);
        // The last flag is false because the memory came from this very file: a retry may write
        // into it although it holds keys.
        return {{nullptr, true, false}};
    }
    reader.reset();
    keys_.Clear();
    // The first open may have failed for another reason, such as a lock, with the damage showing
    // only in this read.
    if (readProblem.fault == Fault::Damaged) return Salvage(readProblem);
    Log::Error(
        "Saved-state store {} cannot be read ({}); it is left as it is, this session plays from "
        "memory without saving, and its saved state is back at the next start once the file "
        "can be read",
        name_, problem.text);
    // No retry here: the memory lacks what the file holds, so later commits could overwrite values
    // this session never saw.
    return {{nullptr, false, false}};
}
