// [SECTION] index
// - Rows: keys, values and their kinds as SQLite columns
// - Salvage: the rows SQLite can still read from a damaged or cut file
// - Opening: in memory, a file, a file read for salvage
// - Set-up: the schema, the integrity check, the prepared statements
// - Reading and writing: ReadAll, commits, checkpoints
// - Faults: what SQLite reported, named
#include "engine/store/internal/StoreDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

// Marks a database as a saved-state store ("FaRM"); set when the store is made.
constexpr int APPLICATION_ID = 0x4661524D;
constexpr const char* MARK_SQL = "PRAGMA application_id = 1180783181";
constexpr const char* CREATE_SQL =
    "CREATE TABLE saved_state (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* SELECT_SQL = "SELECT key, kind, value FROM saved_state";
constexpr const char* SELECT_BACKWARDS_SQL =
    "SELECT key, kind, value FROM saved_state ORDER BY key DESC";
// About 1 MiB of log at the usual 4 KiB page.
constexpr int CHECKPOINT_PAGES = 256;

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

// One row's value by its kind; false for a kind this store does not know. `clamped` is set
// when a saved integer lies beyond the 32-bit range and reads as the nearest end of it.
bool RowValue(sqlite3_stmt* row, SavedValue& value, bool& clamped) {
    switch (sqlite3_column_int(row, 1)) {
        case 0: {
            const std::int64_t saved = sqlite3_column_int64(row, 2);
            const std::int64_t kept =
                std::clamp<std::int64_t>(saved, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max());
            clamped = kept != saved;
            value = static_cast<std::int32_t>(kept);
            return true;
        }
        case 1:
            value = static_cast<float>(sqlite3_column_double(row, 2));
            return true;
        case 2:
            value = ColumnBytes(row, 2);
            return true;
        default:
            return false;
    }
}

StoreDatabase::Fault FaultOf(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StoreDatabase::Fault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreDatabase::Fault::Busy;
        default:
            return StoreDatabase::Fault::Unavailable;
    }
}

// "file:<path>?immutable=1" with the path's special characters escaped.
std::string ImmutableUri(const fs::path& file) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    for (const unsigned char c : (error ? file : absolute).string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

bool HasLog(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file.string() + "-wal", error);
    return !error && size > 0;
}

// What a salvage reads: each key once, with its value.
using Rows = std::map<std::string, SavedValue>;

// A row of a damaged page is taken only when every column has the type the store writes for
// its kind: a cell whose bytes were zeroed reads as NULLs or as a value of another type.
bool PlausibleRow(sqlite3_stmt* row, SavedValue& value) {
    static constexpr int VALUE_TYPES[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_BLOB};
    const int kind = sqlite3_column_int(row, 1);
    bool clamped = false;
    return sqlite3_column_type(row, 0) == SQLITE_BLOB &&
           sqlite3_column_type(row, 1) == SQLITE_INTEGER && kind >= 0 && kind <= 2 &&
           sqlite3_column_type(row, 2) == VALUE_TYPES[kind] && RowValue(row, value, clamped);
}

// Every row SQLite can still read from both ends of the table, and the key count the header
// gives (-1 when unknown).
Rows ReadRows(sqlite3* db, int& known) {
    Rows rows;
    // Lets SQLite read a file cut short, up to the first page that is missing or malformed.
    sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    for (const char* sql : {SELECT_SQL, SELECT_BACKWARDS_SQL}) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) == SQLITE_OK) {
            SavedValue value;
            while (sqlite3_step(select) == SQLITE_ROW)
                if (PlausibleRow(select, value))
                    rows.try_emplace(ColumnBytes(select, 0), std::move(value));
        }
        sqlite3_finalize(select);
    }
    sqlite3_stmt* count = nullptr;
    known = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) > 0)
        known = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return rows;
}

// Reads the file where it is, with its log, as any SQLite reader would.
Rows ReadInPlace(const fs::path& file, const StoreDatabase::Options& options, int& known) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    options.vfs.empty() ? nullptr : options.vfs.c_str());
    Rows rows = ReadRows(db, known);
    sqlite3_close(db);
    return rows;
}

// One SQLite varint at `at`, and its length in bytes.
std::pair<std::uint64_t, std::size_t> Varint(const std::string& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t n = 0; n < 9 && at + n < bytes.size(); ++n) {
        const auto byte = static_cast<unsigned char>(bytes[at + n]);
        if (n == 8) return {value << 8 | byte, 9};
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0) return {value, n + 1};
    }
    return {value, 9};
}

// The key of the row whose cell the cut runs through, as it reads with the missing bytes as
// zeros: its value may have lost bytes too. Empty when the last page holds no such cell.
std::optional<std::string> KeyAcrossTheCut(const std::string& padded, std::size_t page,
                                           std::size_t cut) {
    const std::size_t start = padded.size() - page;
    const std::size_t header = start == 0 ? 100 : start;
    // 0x0a: a leaf of the table (a table without row ids is an index to SQLite).
    if (static_cast<unsigned char>(padded[header]) != 0x0a) return std::nullopt;
    const std::size_t cells = static_cast<unsigned char>(padded[header + 3]) << 8 |
                              static_cast<unsigned char>(padded[header + 4]);
    const std::size_t usable = page - static_cast<unsigned char>(padded[20]);
    const std::size_t maxLocal = (usable - 12) * 64 / 255 - 23;
    const std::size_t minLocal = (usable - 12) * 32 / 255 - 23;
    for (std::size_t i = 0; i < cells && header + 8 + 2 * i + 1 < padded.size(); ++i) {
        const std::size_t at =
            start + (static_cast<unsigned char>(padded[header + 8 + 2 * i]) << 8 |
                     static_cast<unsigned char>(padded[header + 9 + 2 * i]));
        if (at >= cut || at >= padded.size()) continue;
        const auto [payload, sizeLength] = Varint(padded, at);
        std::size_t local = payload;
        if (payload > maxLocal) {
            const std::size_t spill = minLocal + (payload - minLocal) % (usable - 4);
            local = (spill <= maxLocal ? spill : minLocal) + 4;
        }
        if (at + sizeLength + local <= cut) continue;
        const std::size_t record = at + sizeLength;
        const auto [headerSize, headerLength] = Varint(padded, record);
        const std::uint64_t keyType = Varint(padded, record + headerLength).first;
        if (keyType < 12 || keyType % 2 != 0) return std::nullopt;
        const std::size_t keyStart = record + headerSize;
        return padded.substr(std::min(keyStart, padded.size()), (keyType - 12) / 2);
    }
    return std::nullopt;
}

// A file cut inside a page reads as if the rest of that page were zeros, as SQLite's own
// readers do: a row whose cell lies wholly beyond the cut then reads as NULLs, which no
// stored row holds, but the one row whose cell the cut runs through can read with a wrong
// value, so it is left out. Read from memory, since without its log the file is all there is.
Rows ReadCutFile(const std::string& bytes, std::size_t page, int& known) {
    const std::size_t cut = bytes.size();
    const std::size_t whole = cut + page - cut % page;
    std::string padded = bytes;
    padded.resize(whole, '\0');
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(whole));
    Rows rows;
    if (copy != nullptr) {
        std::copy_n(padded.data(), whole, copy);
        // A database in memory keeps no log: the header is told so (the bytes that say WAL).
        copy[18] = 1;
        copy[19] = 1;
        sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(whole),
                            static_cast<sqlite3_int64>(whole),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        rows = ReadRows(db, known);
    }
    sqlite3_close(db);
    if (const auto doubtful = KeyAcrossTheCut(padded, page, cut)) rows.erase(*doubtful);
    return rows;
}

}  // namespace

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const fs::path& file, const Options& options,
                                                   Problem& problem) {
    // SQLite would open a write-protected file for reading instead, and make its shared-memory
    // file write-protected too, which would keep the store from saving once the file is
    // writable again.
    if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT &&
        faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) == 0) {
        problem = {Fault::Unavailable, "the file is read-only"};
        return nullptr;
    }
    return OpenNamed(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options, problem);
}

std::unique_ptr<StoreDatabase> StoreDatabase::OpenReadOnly(const fs::path& file,
                                                           const Options& options,
                                                           Problem& problem) {
    // A store whose log was folded in is read as a file that nothing changes: that needs
    // neither room nor permission for a log and a shared-memory file beside it.
    if (!HasLog(file))
        return OpenNamed(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, options,
                         problem);
    return OpenNamed(file.string(), SQLITE_OPEN_READONLY, options, problem);
}

std::unique_ptr<StoreDatabase> StoreDatabase::OpenInMemory() {
    Problem problem;
    auto database = OpenNamed(":memory:", SQLITE_OPEN_READWRITE, {}, problem);
    if (!database) throw std::runtime_error("in-memory saved-state store: " + problem.text);
    return database;
}

std::unique_ptr<StoreDatabase> StoreDatabase::OpenNamed(const std::string& name, int flags,
                                                        const Options& options, Problem& problem) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX,
                                       options.vfs.empty() ? nullptr : options.vfs.c_str());
    std::unique_ptr<StoreDatabase> database(new StoreDatabase(db));
    if (opened != SQLITE_OK) {
        problem = database->Failure();
        return nullptr;
    }
    // Until the file is known to be a store, closing it must not fold a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
    const bool writable = (flags & SQLITE_OPEN_READONLY) == 0;
    if (!database->SetUp(writable, problem) || (writable && !database->Prepare(problem)))
        return nullptr;
    return database;
}

StoreDatabase::Salvaged StoreDatabase::Salvage(const fs::path& file, const Options& options,
                                               const Visit& visit) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const std::size_t pageSize =
        bytes.size() < 18 ? 0
                          : (static_cast<std::size_t>(static_cast<unsigned char>(bytes[16])) << 8 |
                             static_cast<unsigned char>(bytes[17]));
    const std::size_t page = pageSize == 1 ? 65536 : pageSize;
    Salvaged salvaged;
    // With a log beside it, the pages the log holds take the place of those in the file.
    Rows rows = page < 512 || bytes.size() % page == 0 || HasLog(file)
                    ? ReadInPlace(file, options, salvaged.known)
                    : ReadCutFile(bytes, page, salvaged.known);
    salvaged.recovered = static_cast<int>(rows.size());
    for (auto& [key, value] : rows) visit(key, std::move(value));
    return salvaged;
}

StoreDatabase::StoreDatabase(sqlite3* db) : db_(db) {}

StoreDatabase::~StoreDatabase() {
    for (sqlite3_stmt* statement : {upsert_, begin_, commit_, rollback_})
        sqlite3_finalize(statement);
    // Closing the last connection also copies the log into the file and removes it.
    sqlite3_close(db_);
}

bool StoreDatabase::SetUp(bool writable, Problem& problem) {
    // Nothing is written before the file is known to be ours and sound: a foreign or damaged
    // file, and its log, are moved aside as they were found.
    int id = 0;
    int objects = 0;
    if (!QueryInt("PRAGMA application_id", id, problem) ||
        !QueryInt("SELECT count(*) FROM sqlite_schema", objects, problem))
        return false;
    const bool fresh = id == 0 && objects == 0;
    if (!fresh && id != APPLICATION_ID) {
        problem = {Fault::Foreign, "not a saved-state store"};
        return false;
    }
    if (!fresh && !IntegrityCheck(problem)) return false;
    int keyCount = 0;
    if (!QueryInt("PRAGMA user_version", keyCount, problem)) return false;
    keyCount_ = static_cast<std::size_t>(std::max(keyCount, 0));
    if (!writable) {
        if (fresh) problem = {Fault::Unavailable, "the file holds no saved state yet"};
        return !fresh;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        problem = {Fault::Unavailable, "the file is read-only"};
        return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // FULL makes every commit wait for the log to reach the disk, so a flushed write survives
    // a power loss and not only a killed app; the wait is the writer thread's, never a frame's.
    if (!Exec("PRAGMA journal_mode = WAL", problem) || !Exec("PRAGMA synchronous = FULL", problem))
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
    return Exec("BEGIN IMMEDIATE", problem) && Exec(CREATE_SQL, problem) &&
           Exec(MARK_SQL, problem) && Exec("COMMIT", problem);
}

bool StoreDatabase::IntegrityCheck(Problem& problem) {
    sqlite3_stmt* check = nullptr;
    // The full check, not the quick one: a file whose rows are out of key order passes the
    // quick check, yet every later write of a key there would land beside the row that the
    // next start reads. The store is a few pages, so the full check costs little more.
    int result = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    std::string verdict;
    if (result == SQLITE_OK && (result = sqlite3_step(check)) == SQLITE_ROW)
        verdict = ColumnBytes(check, 0);
    if (result != SQLITE_ROW) problem = Failure();
    sqlite3_finalize(check);
    if (result != SQLITE_ROW) return false;
    if (verdict == "ok") return true;
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    problem = {Fault::Damaged, "it fails its check: " + verdict};
    return false;
}

bool StoreDatabase::Prepare(Problem& problem) {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT OR REPLACE INTO saved_state (key, kind, value) VALUES (?1, ?2, ?3)", &upsert_},
        {"BEGIN IMMEDIATE", &begin_},
        {"COMMIT", &commit_},
        {"ROLLBACK", &rollback_},
    };
    for (auto [sql, statement] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            problem = Failure();
            if (problem.fault == Fault::Unavailable) problem.fault = Fault::Foreign;
            problem.text = "not a saved-state store (" + problem.text + ")";
            return false;
        }
    }
    return true;
}

bool StoreDatabase::QueryInt(const char* sql, int& value, Problem& problem) {
    sqlite3_stmt* query = nullptr;
    const bool read = sqlite3_prepare_v2(db_, sql, -1, &query, nullptr) == SQLITE_OK &&
                      sqlite3_step(query) == SQLITE_ROW;
    if (read) value = sqlite3_column_int(query, 0);
    if (!read) problem = Failure();
    sqlite3_finalize(query);
    return read;
}

bool StoreDatabase::Exec(const char* sql, Problem& problem) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    while (result == SQLITE_OK || result == SQLITE_ROW) result = sqlite3_step(statement);
    if (result != SQLITE_DONE) problem = Failure();
    sqlite3_finalize(statement);
    return result == SQLITE_DONE;
}

bool StoreDatabase::ReadAll(const Visit& visit, Problem& problem) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, SELECT_SQL, -1, &select, nullptr) != SQLITE_OK) {
        problem = Failure();
        if (problem.fault == Fault::Unavailable) problem.fault = Fault::Foreign;
        problem.text = "not a saved-state store (" + problem.text + ")";
        return false;
    }
    int unknown = 0;
    int clampedCount = 0;
    int result = SQLITE_OK;
    SavedValue value;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        bool clamped = false;
        if (!RowValue(select, value, clamped)) {
            ++unknown;
            continue;
        }
        clampedCount += clamped;
        visit(ColumnBytes(select, 0), std::move(value));
    }
    if (result != SQLITE_DONE) problem = Failure();
    sqlite3_finalize(select);
    if (unknown > 0)
        Log::Warning("Saved-state store {} holds {} keys of an unknown kind; they are ignored",
                     Name(), unknown);
    if (clampedCount > 0)
        Log::Warning(
            "Saved-state store {} holds {} integers beyond the 32-bit range; each reads as the "
            "nearest end of the range",
            Name(), clampedCount);
    return result == SQLITE_DONE;
}

bool StoreDatabase::Commit(std::span<const SavedWrite> writes, std::size_t keyCount,
                           Problem& problem) {
    bool ok = sqlite3_step(begin_) == SQLITE_DONE;
    if (!ok) problem = Failure();
    for (auto write = writes.begin(); ok && write != writes.end(); ++write) {
        BindBytes(upsert_, 1, *write->key);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(write->value.index()));
        BindValue(upsert_, 3, write->value);
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
        if (!ok) problem = Failure();
        sqlite3_reset(upsert_);
    }
    // The header keeps the number of keys, so that a salvage can tell how many it lost; it
    // changes only when a key is new, so most commits leave the header page alone.
    const bool countChanges = keyCount != keyCount_;
    if (ok && countChanges) {
        const std::string sql = "PRAGMA user_version = " + std::to_string(keyCount);
        ok = Exec(sql.c_str(), problem);
    }
    if (ok) {
        ok = sqlite3_step(commit_) == SQLITE_DONE;
        if (!ok) problem = Failure();
    }
    sqlite3_reset(begin_);
    sqlite3_reset(commit_);
    if (!ok && !sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    if (ok && countChanges) keyCount_ = keyCount;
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
        Name(), Failure().text);
}

bool StoreDatabase::Empty() {
    sqlite3_stmt* any = nullptr;
    sqlite3_prepare_v2(db_, "SELECT 1 FROM saved_state LIMIT 1", -1, &any, nullptr);
    const bool empty = sqlite3_step(any) == SQLITE_DONE;
    sqlite3_finalize(any);
    return empty;
}

StoreDatabase::Problem StoreDatabase::Failure() const {
    std::string text = sqlite3_errmsg(db_);
    const int code = sqlite3_errcode(db_) & 0xff;
    const int system = sqlite3_system_errno(db_);
    if ((code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL) && system != 0)
        text += ": " + std::generic_category().message(system);
    // Only this SQLite ever writes the store, so a file format it does not know is a damaged
    // header, not a newer file: left as it is, no session would ever save again.
    if (code == SQLITE_ERROR && text == "unsupported file format") return {Fault::Damaged, text};
    return {FaultOf(code), text};
}

std::string StoreDatabase::Name() const {
    const char* name = sqlite3_db_filename(db_, "main");
    return name && *name ? name : "in memory";
}
