// The saved-state file: one SQLite database in WAL mode holding every saved key with its kind
// and value. One thread at a time uses it: the store opens and reads it, then hands it to its
// writer thread, which commits, checkpoints and finally closes it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/store/internal/SavedValue.h"

struct sqlite3;
struct sqlite3_stmt;

class StoreDatabase {
public:
    using Visit = std::function<void(std::string key, SavedValue value)>;

    // Why the file could not be opened, read or written, in the terms the store acts on.
    enum class Fault {
        None,
        // SQLite proved the file damaged (not a database, or a malformed page): moved aside.
        Damaged,
        // A sound database that is not a saved-state store: moved aside as it is.
        Foreign,
        // Another program holds the file's lock beyond the busy time.
        Busy,
        // Anything else (no space, no permission, an I/O error, no such folder): the file may
        // well be sound, so it is left as it is and tried again later.
        Unavailable,
    };
    struct Problem {
        Fault fault = Fault::None;
        std::string text;
    };
    struct Options {
        // How long a statement waits for another program's lock before it fails.
        std::chrono::milliseconds busyTimeout{200};
        // The SQLite file layer by name; empty for the system's own.
        std::string vfs;
    };
    // What a salvage of a damaged file found.
    struct Salvaged {
        int recovered = 0;
        // The number of keys the file said it held at its last commit, or -1 when unknown.
        int known = -1;
    };

    // Opens the file for saving, creating an empty store where there is none (or the file is
    // empty), and checks it (SQLite's integrity check). Returns nullptr and says why in `problem`
    // when the file cannot be opened, written or read, or fails its check.
    static std::unique_ptr<StoreDatabase> Open(const std::filesystem::path& file,
                                               const Options& options, Problem& problem);
    // Opens an existing, checked store for reading only, writing nothing beside it when its
    // log is folded in; nullptr with `problem` otherwise.
    static std::unique_ptr<StoreDatabase> OpenReadOnly(const std::filesystem::path& file,
                                                       const Options& options, Problem& problem);
    // An empty store that lives in memory only; it cannot fail short of running out of memory.
    static std::unique_ptr<StoreDatabase> OpenInMemory();
    // Reads whatever rows of a damaged store can still be read, from both ends of its table,
    // and hands each key once to `visit`. Never writes to the file.
    static Salvaged Salvage(const std::filesystem::path& file, const Options& options,
                            const Visit& visit);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Hands every saved key to `visit`; false, with `problem` set, when the file proves
    // unreadable on the way (the keys visited so far are then worthless).
    bool ReadAll(const Visit& visit, Problem& problem);
    // Writes the changes, in order, in one durable transaction, noting that the file now holds
    // `keyCount` keys; false, with `problem` set, when it had to be rolled back.
    bool Commit(std::span<const SavedWrite> writes, std::size_t keyCount, Problem& problem);
    // Copies the log into the database file once the log has grown past a few hundred pages,
    // so that it stays small and opening stays fast.
    void CheckpointIfDue();
    // True when the table holds no key at all.
    bool Empty();

private:
    explicit StoreDatabase(sqlite3* db);
    static std::unique_ptr<StoreDatabase> OpenNamed(const std::string& name, int flags,
                                                    const Options& options, Problem& problem);
    bool Prepare(Problem& problem);
    // Checks that the file is a store, or empty and so made one, and readies it for writing.
    bool SetUp(bool writable, Problem& problem);
    bool IntegrityCheck(Problem& problem);
    bool QueryInt(const char* sql, int& value, Problem& problem);
    bool Exec(const char* sql, Problem& problem);
    Problem Failure() const;
    std::string Name() const;

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int walPages_ = 0;
    // The key count last written into the file's header.
    std::size_t keyCount_ = 0;
};
