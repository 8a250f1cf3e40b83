// The saved-state file: one SQLite database in WAL mode holding every saved key with its kind
// and value. One thread at a time uses it: the store opens and reads it, then hands it to its
// writer thread, which commits, checkpoints and finally closes it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/store/SavedValue.h"

struct sqlite3;
struct sqlite3_stmt;

class StoreDatabase {
public:
    using Visit = std::function<void(std::string key, SavedValue value)>;

    // Opens the file, creating an empty store where there is none (or the file is empty).
    // Returns nullptr and describes why in `failure` when the file cannot be opened or is not
    // a saved-state store.
    static std::unique_ptr<StoreDatabase> Open(const std::filesystem::path& file,
                                               std::string& failure);
    // An empty store that lives in memory only; it cannot fail short of running out of memory.
    static std::unique_ptr<StoreDatabase> OpenInMemory();
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Hands every saved key to `visit`; false, with `failure` set, when the file proves
    // unreadable on the way (the keys visited so far are then worthless).
    bool ReadAll(const Visit& visit, std::string& failure);
    // Writes the changes, in order, in one durable transaction; false, with `failure` set,
    // when it had to be rolled back.
    bool Commit(std::span<const SavedWrite> writes, std::string& failure);
    // Copies the log into the database file once the log has grown past a few hundred pages,
    // so that it stays small and opening stays fast.
    void CheckpointIfDue();

private:
    explicit StoreDatabase(sqlite3* db);
    static std::unique_ptr<StoreDatabase> OpenNamed(const std::string& name, std::string& failure);
    bool Prepare(std::string& failure);
    // Checks that the file is a store, or empty and so made one, and readies it for writing.
    bool SetUp(std::string& failure);
    bool QueryInt(const char* sql, int& value, std::string& failure);
    bool Exec(const char* sql, std::string& failure);
    std::string Failure() const;

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int walPages_ = 0;
};
