#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>

#include "engine/log/Log.h"

namespace {

// Marks a database as a saved-state store ("FaRM"); set when the store is made.
constexpr int APPLICATION_ID = 0x4661524D;
constexpr const char* MARK_SQL = "PRAGMA application_id = 1180783181";
constexpr const char* CREATE_SQL =
    "CREATE TABLE saved_state (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
// About 1 MiB of log at the usual 4 KiB page.
constexpr int CHECKPOINT_PAGES = 256;
// Only this store opens the file; a short wait covers a passing tool reading it.
constexpr int BUSY_TIMEOUT_MS = 200;

// Keys and texts are kept as blobs, so that any bytes come back exactly as they were given.
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

void BindBytes(sqlite3_stmt* statement, int index, const std::string& bytes) {
    sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
}

void BindValue(sqlite3_stmt* statement, int index, const SavedValue& value) {
    switch (value.index()) {
        case 0:
            sqlite3_bind_int(statement, index, std::get<0>(value));
            break;
        case 1:
            sqlite3_bind_double(statement, index, std::get<1>(value));
            break;
        default:
            BindBytes(statement, index, std::get<2>(value));
            break;
    }
}

}  // namespace

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const std::filesystem::path& file,
                                                   std::string& failure) {
    return OpenNamed(file.string(), failure);
}

std::unique_ptr<StoreDatabase> StoreDatabase::OpenInMemory() {
    std::string failure;
    auto database = OpenNamed(":memory:", failure);
    if (!database) throw std::runtime_error("in-memory saved-state store: " + failure);
    return database;
}

std::unique_ptr<StoreDatabase> StoreDatabase::OpenNamed(const std::string& name,
                                                        std::string& failure) {
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(name.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<StoreDatabase> database(new StoreDatabase(db));
    if (opened != SQLITE_OK) {
        failure = database->Failure();
        return nullptr;
    }
    // Until the file is known to be a store, closing it must not fold a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!database->SetUp(failure) || !database->Prepare(failure)) return nullptr;
    return database;
}

StoreDatabase::StoreDatabase(sqlite3* db) : db_(db) {}

StoreDatabase::~StoreDatabase() {
    for (sqlite3_stmt* statement : {upsert_, begin_, commit_, rollback_})
        sqlite3_finalize(statement);
    // Closing the last connection also copies the log into the file and removes it.
    sqlite3_close(db_);
}

bool StoreDatabase::SetUp(std::string& failure) {
    // Nothing is written before the file is known to be ours: a foreign file, and its log, are
    // moved aside as they were found.
    int id = 0;
    int objects = 0;
    if (!QueryInt("PRAGMA application_id", id, failure) ||
        !QueryInt("SELECT count(*) FROM sqlite_schema", objects, failure))
        return false;
    const bool fresh = id == 0 && objects == 0;
    if (!fresh && id != APPLICATION_ID) {
        failure = "not a saved-state store";
        return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // FULL makes every commit wait for the log to reach the disk, so a flushed write survives
    // a power loss and not only a killed app; the wait is the writer thread's, never a frame's.
    if (!Exec("PRAGMA journal_mode = WAL", failure) || !Exec("PRAGMA synchronous = FULL", failure))
        return false;
    // The hook replaces the automatic checkpoint: checkpoints run where the writer says.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<StoreDatabase*>(self)->walPages_ = pages;
            return SQLITE_OK;
        },
        this);
    if (!fresh) return true;
    return Exec("BEGIN IMMEDIATE", failure) && Exec(CREATE_SQL, failure) &&
           Exec(MARK_SQL, failure) && Exec("COMMIT", failure);
}

bool StoreDatabase::Prepare(std::string& failure) {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT OR REPLACE INTO saved_state (key, kind, value) VALUES (?1, ?2, ?3)", &upsert_},
        {"BEGIN IMMEDIATE", &begin_},
        {"COMMIT", &commit_},
        {"ROLLBACK", &rollback_},
    };
    for (auto [sql, statement] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            failure = "not a saved-state store (" + Failure() + ")";
            return false;
        }
    }
    return true;
}

bool StoreDatabase::QueryInt(const char* sql, int& value, std::string& failure) {
    sqlite3_stmt* query = nullptr;
    const bool read = sqlite3_prepare_v2(db_, sql, -1, &query, nullptr) == SQLITE_OK &&
                      sqlite3_step(query) == SQLITE_ROW;
    if (read) value = sqlite3_column_int(query, 0);
    if (!read) failure = Failure();
    sqlite3_finalize(query);
    return read;
}

bool StoreDatabase::Exec(const char* sql, std::string& failure) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    while (result == SQLITE_OK || result == SQLITE_ROW) result = sqlite3_step(statement);
    if (result != SQLITE_DONE) failure = Failure();
    sqlite3_finalize(statement);
    return result == SQLITE_DONE;
}

bool StoreDatabase::ReadAll(const Visit& visit, std::string& failure) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM saved_state", -1, &select, nullptr) !=
        SQLITE_OK) {
        failure = "not a saved-state store (" + Failure() + ")";
        return false;
    }
    int unknown = 0;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnBytes(select, 0);
        switch (sqlite3_column_int(select, 1)) {
            case 0:
                visit(std::move(key), sqlite3_column_int(select, 2));
                break;
            case 1:
                visit(std::move(key), static_cast<float>(sqlite3_column_double(select, 2)));
                break;
            case 2:
                visit(std::move(key), ColumnBytes(select, 2));
                break;
            default:
                ++unknown;
                break;
        }
    }
    if (result != SQLITE_DONE) failure = Failure();
    sqlite3_finalize(select);
    if (unknown > 0)
        Log::Warning("Saved-state store {} holds {} keys of an unknown kind; they are ignored",
                     sqlite3_db_filename(db_, "main"), unknown);
    return result == SQLITE_DONE;
}

bool StoreDatabase::Commit(std::span<const SavedWrite> writes, std::string& failure) {
    bool ok = sqlite3_step(begin_) == SQLITE_DONE;
    for (auto write = writes.begin(); ok && write != writes.end(); ++write) {
        BindBytes(upsert_, 1, *write->key);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(write->value.index()));
        BindValue(upsert_, 3, write->value);
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
        if (!ok) failure = Failure();
        sqlite3_reset(upsert_);
    }
    if (ok) ok = sqlite3_step(commit_) == SQLITE_DONE;
    if (!ok && failure.empty()) failure = Failure();
    sqlite3_reset(begin_);
    sqlite3_reset(commit_);
    if (!ok && !sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return ok;
}

void StoreDatabase::CheckpointIfDue() {
    if (walPages_ < CHECKPOINT_PAGES) return;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
        SQLITE_OK) {
        walPages_ = 0;
        return;
    }
    Log::Warning(
        "Saved-state store {} could not copy its log into the file ({}); trying again "
        "after the next save",
        sqlite3_db_filename(db_, "main"), Failure());
}

std::string StoreDatabase::Failure() const {
    std::string text = sqlite3_errmsg(db_);
    const int code = sqlite3_errcode(db_) & 0xff;
    const int system = sqlite3_system_errno(db_);
    if ((code == SQLITE_CANTOPEN || code == SQLITE_IOERR) && system != 0)
        text += ": " + std::generic_category().message(system);
    return text;
}
