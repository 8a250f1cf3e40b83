/*
 * Checks what SaveStore::OpenFile does when the path does not hold a usable store. Maker functions
 * put garbage, half a store, a directory, another program's database or a file without permissions
 * at the path. OpenAndWrite then opens it, notes the errors and whether the store began empty,
 * writes Money = 42 and closes. The parameterized test runs the makers through one set of checks:
 * what lies beside the path under a ".broken-" name, and whether 42 is back on a reopen. The
 * single tests after it cover the foreign log, an empty file, a missing folder and an unknown row.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a store opens it.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Garbage(const fs::path& file) {
    std::string bytes;
    // A fixed sequence, the same on each run: 0, 138, 25 and so on, since 7919 % 251 is 138. It
    // starts with a zero byte, so SQLite's header text cannot be there.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
    WriteFile(file, bytes);
}

// A real store of a few pages, closed, then cut to half its length.
void Truncated(const fs::path& file) {
    {
        auto store = SaveStore::OpenFile(file);
        // The values alone take 20,000 bytes, so the cut removes far more than a few last bytes.
        // OpenAndWrite looks for "area0" to see whether old keys came through.
        for (int i = 0; i < 200; ++i)
            store->SetString("area" + std::to_string(i), std::string(100, 'a'));
    }
    fs::resize_file(file, fs::file_size(file) / 2);
}

void Directory(const fs::path& file) {
    fs::create_directory(file);
    WriteFile(file / "inside.txt", "not a store");
}

// ASSERT_EQ needs a function that returns void; on failure it leaves only Exec, and the caller
// goes on.
void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// Another program's database, left with its log beside it as if it had been killed before
// folding the log in.
void OtherShape(const fs::path& file) {
    const fs::path elsewhere = file.parent_path() / "elsewhere.db";
    sqlite3* db = nullptr;
    sqlite3_open(elsewhere.c_str(), &db);
    Exec(db, "PRAGMA journal_mode = WAL");
    // Without automatic checkpoints the table and its row stay in the log instead of moving into
    // the main file.
    Exec(db, "PRAGMA wal_autocheckpoint = 0");
    Exec(db, "CREATE TABLE saved_state (name TEXT, data TEXT)");
    Exec(db, "INSERT INTO saved_state VALUES ('Money', 'lots')");
    // Both copies are made while the connection is open: closing the last connection folds the log
    // into the database and deletes it.
    fs::copy_file(elsewhere, file);
    fs::copy_file(elsewhere.string() + "-wal", file.string() + "-wal");
    sqlite3_close(db);
}

void Unreadable(const fs::path& file) {
    // The temporary store is destroyed at the end of this statement, so the key is saved and the
    // file closed before its permissions go.
    SaveStore::OpenFile(file)->SetInt("Money", 5);
    fs::permissions(file, fs::perms::none);
}

// What opening a broken file showed: the error lines and whether the store started empty.
struct Outcome {
    std::vector<std::string> errors;
    bool startedEmpty = false;
};

// Opens the store, writes one key and closes it again.
Outcome OpenAndWrite(const fs::path& file) {
    // Starts before the store opens, so that messages from the opening itself are caught; the
    // lines are read after the inner block, so those from closing count too.
    Log::Capture capture;
    Outcome outcome;
    {
        auto store = SaveStore::OpenFile(file);
        // Asked before SetInt, which would itself make "Money" exist.
        outcome.startedEmpty = !store->HasKey("Money") && !store->HasKey("area0");
        store->SetInt("Money", 42);
    }
    for (const Log::Line& line : capture.lines())
        if (line.level == Log::Level::Error) outcome.errors.push_back(line.text);
    return outcome;
}

// Root reads any file whatever its mode, so an unreadable file is tried by a child that has
// given up root for the "nobody" user, in a folder that user may write to.
Outcome OpenAndWriteAsNobody(const fs::path& file) {
    // Moving a file aside and creating a new one need write permission on the folder, not on the
    // file.
    fs::permissions(file.parent_path(), fs::perms::all);
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group. _exit leaves without running the exit handlers or flushing the buffers copied
        // from the parent.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const Outcome outcome = OpenAndWrite(file);
        // The report is one digit for startedEmpty, then each error ended by a newline, such as
        // "1first\nsecond\n".
        std::string report(1, outcome.startedEmpty ? '1' : '0');
        for (const std::string& error : outcome.errors) report += error + '\n';
        const bool sent =
            write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 3);
    }
    // The parent must drop its own writing end, or the read loop would never see the end of the
    // pipe.
    close(channel[1]);
    std::string report;
    char buffer[4096];
    // Reads to the end before waiting for the child, which could otherwise block on a full pipe
    // while the parent waits for it.
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    Outcome outcome;
    // A child that failed before reporting leaves nothing to parse; the outcome without errors
    // then fails the caller's count of one.
    if (report.empty()) return outcome;
    outcome.startedEmpty = report[0] == '1';
    std::size_t start = 1;
    for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
        outcome.errors.push_back(report.substr(start, end - start));
    return outcome;
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    // Set where the fault is made of permission bits, which do not hold root back; the child is
    // used only when the tests run as root.
    bool needsUnprivileged = false;
};

class SaveStoreBrokenFile : public ::testing::TestWithParam<BrokenCase> {};

// What was moved aside from `file`: the file itself, or with a suffix its log files.
std::vector<fs::path> Aside(const fs::path& file, const std::string& suffix = "") {
    const std::string prefix = file.filename().string() + ".broken-";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        // Without a suffix the log files are left out, so one moved store counts once even if its
        // log went with it.
        if (name.starts_with(prefix) && (suffix.empty() ? !companion : name.ends_with(suffix)))
            found.push_back(entry.path());
    }
    return found;
}

TEST_P(SaveStoreBrokenFile, IsMovedAsideWithOneErrorAndAFreshStoreStarts) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    GetParam().make(file);
    const bool directory = fs::is_directory(file);
    // Read before the opening, which puts a fresh file at this path. A directory, or a file this
    // user may not read, gives an empty string, and the comparison of bytes below is then skipped.
    const std::string before = directory ? "" : ReadFile(file);

    const Outcome outcome = GetParam().needsUnprivileged && geteuid() == 0
                                ? OpenAndWriteAsNobody(file)
                                : OpenAndWrite(file);

    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].find("Saved-state store " + file.string() + " could not be read"),
              std::string::npos)
        << outcome.errors[0];
    EXPECT_NE(outcome.errors[0].find("moved it to " + file.string() + ".broken-"),
              std::string::npos)
        << outcome.errors[0];
    EXPECT_NE(outcome.errors[0].find("starting a fresh store"), std::string::npos);
    // The store must have started again on disk; a fallback to memory would lose 42 before the
    // reopen below.
    EXPECT_EQ(outcome.errors[0].find("in memory"), std::string::npos) << outcome.errors[0];
    EXPECT_TRUE(outcome.startedEmpty);

    const auto aside = Aside(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::is_directory(aside[0]), directory);
    if (!before.empty()) {
        EXPECT_EQ(ReadFile(aside[0]), before);
    }

    // The fresh store is a real file: what was written survives a reopen, without errors.
    Log::Capture capture;
    auto store = SaveStore::OpenFile(file);
    EXPECT_EQ(store->GetInt("Money"), 42);
    EXPECT_TRUE(capture.Matching("Saved-state store").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SaveStoreBrokenFile,
                         ::testing::Values(BrokenCase{"Garbage", Garbage},
                                           BrokenCase{"Truncated", Truncated},
                                           BrokenCase{"Directory", Directory},
                                           BrokenCase{"OtherShape", OtherShape},
                                           BrokenCase{"Unreadable", Unreadable, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreOpen, LogOfAForeignDatabaseGoesAsideWithIt) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    OtherShape(file);
    OpenAndWrite(file);
    ASSERT_EQ(Aside(file, "-wal").size(), 1u);

    // The copy moved aside is whole: its last rows, which lived in the log, are still there.
    sqlite3* db = nullptr;
    // SQLite looks for the log under the database's name plus "-wal", so the row is found only if
    // both files were moved to matching names.
    sqlite3_open(Aside(file)[0].c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM saved_state WHERE name = 'Money'", -1, &select,
                       nullptr);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), "lots");
    sqlite3_finalize(select);
    sqlite3_close(db);
}

TEST(SaveStoreOpen, EmptyFileIsTakenAsAFreshStoreWithoutComplaint) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    // SQLite takes a file of zero bytes as a new database, so this is no damage.
    WriteFile(file, "");
    const Outcome outcome = OpenAndWrite(file);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_TRUE(Aside(file).empty());
    EXPECT_EQ(SaveStore::OpenFile(file)->GetInt("Money"), 42);
}

TEST(SaveStoreOpen, StoreThatCannotBeMadeRunsInMemory) {
    TempFolder folder;
    const fs::path file = folder / "missing folder" / "save.db";
    Log::Capture capture;
    auto store = SaveStore::OpenFile(file);
    store->SetInt("Money", 7);
    // Must return even though there is no file to make the write durable in.
    store->WaitDurable();
    EXPECT_EQ(store->GetInt("Money"), 7);
    const auto errors = capture.Matching("Saved-state store " + file.string());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("starting a fresh store in memory"), std::string::npos);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace

namespace {

TEST(SaveStoreOpen, KeyOfAnUnknownKindIsSkippedWithAWarning) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    SaveStore::OpenFile(file)->SetInt("Money", 5);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The row has the store's own shape, but 9 is not a kind it knows.
    Exec(db, "INSERT INTO saved_state VALUES (CAST('Odd' AS BLOB), 9, 1)");
    sqlite3_close(db);

    Log::Capture capture;
    auto store = SaveStore::OpenFile(file);
    EXPECT_EQ(store->GetInt("Money"), 5);
    EXPECT_FALSE(store->HasKey("Odd"));
    // One line in all: the odd row costs a warning, with no error and no effect on the other key.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, Log::Level::Warning);
    EXPECT_NE(capture.lines()[0].text.find("1 keys of an unknown kind"), std::string::npos);
}

}  // namespace
