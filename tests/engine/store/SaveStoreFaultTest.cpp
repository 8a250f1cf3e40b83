// What a player finds on the next start after the store's file met a fault: a lock held by
// another program, a read-only or unreadable file, a file cut short, a full disk. Only proven
// damage moves a file aside; everything else leaves it untouched and brings every key back.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/engine/store/StoreFiles.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace StoreFiles;
using namespace std::chrono_literals;

namespace {

// A missing or unreadable file gives an empty string rather than a failure, so comparisons with
// the result need a file that can be read.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// What was moved aside from `file` (the files themselves, not their logs).
std::vector<fs::path> Aside(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".broken-";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        // Logs moved along with a store are left out, so the size of the result is the number of
        // stores moved.
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// Leaves out warnings and lower levels, so a test can demand exactly one error whatever else was
// logged.
std::vector<std::string> Errors(const Log::Capture& capture) {
    std::vector<std::string> errors;
    for (const Log::Line& line : capture.lines())
        if (line.level == Log::Level::Error) errors.push_back(line.text);
    return errors;
}

SaveStore::Settings ShortBusyTime() {
    SaveStore::Settings settings;
    // Keeps the tests that meet a lock or a full disk short, as the store gives up on a busy file
    // after 20 ms.
    settings.busyTimeout = 20ms;
    return settings;
}

// A fault that leaves the file as it is: the store says so in one line, plays on, and every
// saved key is back once the fault is gone.
struct LeftInPlace {
    // The connection passed by reference links the two steps: breakFile may open one that holds
    // the lock, and repair closes it. Cases that only change permissions leave it null. `line` is
    // the text expected right after the store's path in the error.
    const char* name;
    bool asPlayer;
    std::function<void(const fs::path&, sqlite3*&)> breakFile;
    std::function<void(const fs::path&, sqlite3*&)> repair;
    const char* line;
    // While broken, the store plays on from the saved keys (read) and saves once repaired.
    bool readable;
};

void LockFile(const fs::path& file, sqlite3*& holder) {
    sqlite3_open(file.c_str(), &holder);
    Exec(holder, "PRAGMA locking_mode = EXCLUSIVE");
    // The transaction is left open on purpose: the lock must last through the store's opening and
    // its failed save, until Release.
    Exec(holder, "BEGIN EXCLUSIVE");
}

void Release(const fs::path&, sqlite3*& holder) {
    Exec(holder, "ROLLBACK");
    // Rolling back is not enough: in exclusive locking mode a connection keeps its file lock after
    // the transaction ends, until it is closed.
    sqlite3_close(holder);
    holder = nullptr;
}

void Mode(const fs::path& file, fs::perms perms) { fs::permissions(file, perms); }

// The two cases made of permission bits run as the player, since root would read and write the
// file regardless. Only Unreadable gives the store no keys to play on from, so it is the one with
// `readable` false.
const LeftInPlace LEFT_IN_PLACE[] = {
    {"LockedPastTheBusyTime", false, LockFile, Release,
     "cannot be written (database is locked); playing on from its saved state", true},
    {"ReadOnly", true,
     [](const fs::path& f, sqlite3*&) {
         Mode(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     [](const fs::path& f, sqlite3*&) { Mode(f, fs::perms::all); },
     "cannot be written (the file is read-only); playing on from its saved state", true},
    {"Unreadable", true, [](const fs::path& f, sqlite3*&) { Mode(f, fs::perms::none); },
     [](const fs::path& f, sqlite3*&) { Mode(f, fs::perms::all); },
     "cannot be read (unable to open database file: Permission denied); it is left as it is",
     false},
};

// GoogleTest finds this by argument lookup and shows the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const LeftInPlace& fault, std::ostream* out) { *out << fault.name; }

class SaveStoreLeftInPlace : public ::testing::TestWithParam<LeftInPlace> {};

TEST_P(SaveStoreLeftInPlace, NothingIsMovedAndEveryKeyIsBackOnceTheFaultIsGone) {
    const LeftInPlace& fault = GetParam();
    TempFolder folder;
    const fs::path file = folder / "save.db";
    WriteKeys(file);
    // The player owns the file and may write in its folder.
    fs::permissions(folder.path(), fs::perms::all);
    if (geteuid() == 0) {
        // Only a file's owner or root may change its mode, and the player's cases do so from
        // inside the checks. Without root the file already belongs to the user running the test.
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    }
    const std::string before = ReadFile(file);

    // Held in a lambda so that the same steps can run directly or through AsPlayer. The fault is
    // made inside it, by the same user that opens the store.
    auto checks = [&] {
        sqlite3* holder = nullptr;
        fault.breakFile(file, holder);
        Log::Capture capture;
        auto store = SaveStore::OpenFile(file, ShortBusyTime());
        const auto errors = Errors(capture);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Saved-state store " + file.string() + " " + fault.line),
                  std::string::npos)
            << errors[0];
        EXPECT_EQ(KeysHeld(*store), fault.readable ? KEY_COUNT : 0);
        // "Money" is not among the keys written before, so this is the one unsaved change counted
        // below, and the later look for -1 can tell whether it reached the file.
        store->SetInt("Money", 77);
        // Must return although the save fails; the change stays counted as unsaved and can still
        // be saved after the repair.
        store->WaitDurable();
        EXPECT_TRUE(store->SavesFailing());
        EXPECT_EQ(store->UnsavedChanges(), 1u);

        fault.repair(file, holder);
        // A store that never read its file is not expected to start saving after the repair: it
        // does not know which keys it would overwrite.
        if (fault.readable) {
            // The repair alone tells the store nothing; the flush gives it a reason to try the
            // file again.
            store->Flush();
            store->WaitDurable();
            EXPECT_FALSE(store->SavesFailing());
            EXPECT_EQ(store->UnsavedChanges(), 0u);
            EXPECT_TRUE(capture.Contains("is saving again"));
        }
        // Closes the store before looking at the folder, so that anything done on closing is
        // covered too.
        store.reset();
        EXPECT_TRUE(Aside(file).empty());

        capture.Clear();
        store = SaveStore::OpenFile(file);
        EXPECT_EQ(KeysHeld(*store), KEY_COUNT);
        // A session that could not read the file must not write its fresh game over it.
        EXPECT_EQ(store->GetInt("Money", -1), fault.readable ? 77 : -1);
        EXPECT_TRUE(Errors(capture).empty());
    };
    if (fault.asPlayer)
        AsPlayer(checks);
    else
        checks();
    // Looked at after the repair, when the permissions let the file be read again.
    if (!fault.readable) {
        EXPECT_EQ(ReadFile(file).size(), before.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveStoreLeftInPlace, ::testing::ValuesIn(LEFT_IN_PLACE),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers of keys recovered and lost that the damage line gives.
std::pair<int, int> RecoveredAndLost(const std::string& line) {
    const auto at = line.find("recovered ");
    // Both stay -1 if the text is not found, so their sum of -2 cannot pass for the number of
    // keys. A line with "recovered 150 keys into a fresh store and lost 50" gives {150, 50}.
    int recovered = -1;
    int lost = -1;
    if (at != std::string::npos)
        std::sscanf(line.c_str() + at, "recovered %d keys into a fresh store and lost %d",
                    &recovered, &lost);
    return {recovered, lost};
}

// One way to damage a good store file. The exact number of keys saved is left open, as only a
// lower bound follows from the pages that stay whole.
struct Damage {
    std::string name;
    std::function<void(const fs::path&)> apply;
    // The least number of keys that must be recovered: the whole leaf pages left.
    int leastRecovered;
};

// Cuts the file at `size` bytes, inside a page or between two.
Damage Cut(std::uintmax_t size, int leastRecovered) {
    // The size becomes part of the test's name, as in "Cut4097". It is captured by value because
    // the function runs long after Cut has returned.
    return {"Cut" + std::to_string(size),
            [size](const fs::path& file) { fs::resize_file(file, size); }, leastRecovered};
}

// Zeros the third page, the first of the table's leaves: only the later ones can be read.
void ZeroThirdPage(const fs::path& file) {
    // Opening for both reading and writing keeps the contents; opening for writing alone would
    // empty the file.
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1, so the third begins after two pages of 4096 bytes, at offset 8192.
    bytes.seekp(2 * 4096);
    const std::string zeros(4096, '\0');
    bytes.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class SaveStoreDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(SaveStoreDamaged, ReadableKeysAreCarriedIntoAFreshStoreWithTheirCount) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    WriteKeys(file);
    // The cut sizes and lower bounds hold only for a file of six pages, 24,576 bytes. If the keys
    // or the page size change, the test stops here instead of checking the wrong damage.
    ASSERT_EQ(fs::file_size(file), 6 * 4096u) << "the layout the cases are made for";
    GetParam().apply(file);
    // Kept before the store opens, to show later that recovering keys changed nothing in the file
    // moved aside.
    const std::string damaged = ReadFile(file);

    Log::Capture capture;
    auto store = SaveStore::OpenFile(file);
    const auto errors = Errors(capture);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Saved-state store " + file.string() + " is damaged"),
              std::string::npos)
        << errors[0];
    const auto [recovered, lost] = RecoveredAndLost(errors[0]);
    // Each key must be accounted for in the message, either as recovered or as lost.
    EXPECT_EQ(recovered + lost, KEY_COUNT) << errors[0];
    EXPECT_GE(recovered, GetParam().leastRecovered);
    // Compares the message with what the store really holds, so a wrong count in the log is
    // caught.
    EXPECT_EQ(KeysHeld(*store), recovered);
    ASSERT_EQ(Aside(file).size(), 1u);
    EXPECT_EQ(ReadFile(Aside(file)[0]), damaged);

    // The recovered keys are in the fresh file, which opens without a word.
    store.reset();
    capture.Clear();
    store = SaveStore::OpenFile(file);
    EXPECT_EQ(KeysHeld(*store), recovered);
    EXPECT_TRUE(Errors(capture).empty());
}

// The leaves start at page 3, offset 8192. The first four cuts leave no whole leaf (12000 ends
// inside page 3, which runs to 12288), so no key is promised. 4 * 4096 keeps pages 3 and 4 whole,
// and 5 * 4096 + 100 keeps three leaves and a piece of the last page, so at least one key must
// come back.
INSTANTIATE_TEST_SUITE_P(Files, SaveStoreDamaged,
                         ::testing::Values(Cut(4097, 0), Cut(6000, 0), Cut(8192, 0), Cut(12000, 0),
                                           Cut(4 * 4096, 1), Cut(5 * 4096 + 100, 1),
                                           Damage{"ZeroedLeaf", ZeroThirdPage, 150}),
                         [](const auto& info) { return info.param.name; });

void Garbage(const fs::path& file) {
    std::string bytes;
    // Repeatable bytes that begin 0, 138, 25, without the header text that SQLite expects at the
    // start.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
    WriteFile(file, bytes);
}

// Another program's database, left with its log beside it as if it had been killed before
// folding the log in.
void OtherShape(const fs::path& file) {
    const fs::path elsewhere = file.parent_path() / "elsewhere.db";
    sqlite3* db = nullptr;
    sqlite3_open(elsewhere.c_str(), &db);
    Exec(db, "PRAGMA journal_mode = WAL");
    // Keeps the table and the row in the log, so that a store moved aside without its log would
    // lose them.
    Exec(db, "PRAGMA wal_autocheckpoint = 0");
    Exec(db, "CREATE TABLE saved_state (name TEXT, data TEXT)");
    Exec(db, "INSERT INTO saved_state VALUES ('Money', 'lots')");
    // Copied before the close, which would fold the log into "elsewhere.db" and delete it.
    fs::copy_file(elsewhere, file);
    fs::copy_file(elsewhere.string() + "-wal", file.string() + "-wal");
    sqlite3_close(db);
}

// Files that give no keys to carry over. `line` is the text expected right after the store's path,
// and it tells damage from a sound database of another shape.
struct MovedAside {
    const char* name;
    void (*make)(const fs::path&);
    const char* line;
};

void PrintTo(const MovedAside& file, std::ostream* out) { *out << file.name; }

class SaveStoreMovedAside : public ::testing::TestWithParam<MovedAside> {};

TEST_P(SaveStoreMovedAside, IsMovedAsideWholeAndAFreshStoreStarts) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    GetParam().make(file);
    const std::string before = ReadFile(file);
    // Read before the store opens, as the log is moved along with its file; empty for a case that
    // has none.
    const std::string log =
        fs::exists(file.string() + "-wal") ? ReadFile(file.string() + "-wal") : "";
    {
        // The block closes the store, so that 42 is in the fresh file before the folder is
        // examined and the file reopened.
        Log::Capture capture;
        auto store = SaveStore::OpenFile(file);
        const auto errors = Errors(capture);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Saved-state store " + file.string() + " " + GetParam().line),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("moved it to " + file.string() + ".broken-"), std::string::npos);
        EXPECT_FALSE(store->HasKey("Money"));
        store->SetInt("Money", 42);
    }
    const auto aside = Aside(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), before);
    if (!log.empty()) {
        // The log must follow under the moved file's new name, or SQLite would not find it when
        // that file is opened.
        EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), log);
    }

    Log::Capture capture;
    auto store = SaveStore::OpenFile(file);
    EXPECT_EQ(store->GetInt("Money"), 42);
    EXPECT_TRUE(capture.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveStoreMovedAside,
    ::testing::Values(
        MovedAside{"Garbage", Garbage, "is damaged (file is not a database); moved it to"},
        MovedAside{"OtherShape", OtherShape, "could not be read (not a saved-state store"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreOpen, ASecondBrokenFileInTheSameSecondKeepsTheFirst) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    SaveStore::Settings sameSecond;
    // A clock that stands still gives both rounds the same time, so the time alone cannot keep the
    // two moved files apart.
    sameSecond.clock = [] { return std::time_t{1767225600}; };
    for (int round = 0; round < 2; ++round) {
        // The text before the padding is 20 characters long, ending in the round's digit, which is
        // why the checks below compare the first 20.
        WriteFile(file, "broken file number " + std::to_string(round) + std::string(600, '#'));
        Log::Capture capture;
        // The temporary store closes at once. The fresh file it leaves at the path is overwritten
        // with broken bytes by the next round.
        SaveStore::OpenFile(file, sameSecond);
    }
    auto aside = Aside(file);
    ASSERT_EQ(aside.size(), 2u);
    // A folder is listed in no fixed order. Sorting also makes the test demand that the second
    // file's name comes after the first's.
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(ReadFile(aside[0]).substr(0, 20), "broken file number 0");
    EXPECT_EQ(ReadFile(aside[1]).substr(0, 20), "broken file number 1");
}

TEST(SaveStoreOpen, EmptyFileIsTakenAsAFreshStoreWithoutComplaint) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    WriteFile(file, "");
    Log::Capture capture;
    SaveStore::OpenFile(file)->SetInt("Money", 42);
    // Stricter than a check for errors: a warning would fail here too.
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(Aside(file).empty());
    EXPECT_EQ(SaveStore::OpenFile(file)->GetInt("Money"), 42);
}

TEST(SaveStoreOpen, StoreThatCannotBeMadeYetSavesOnceItsFolderIsThere) {
    TempFolder folder;
    const fs::path file = folder / "missing folder" / "save.db";
    Log::Capture capture;
    auto store = SaveStore::OpenFile(file);
    store->SetInt("Money", 7);
    // Returns with the key still only in memory; the next checks show that it can be read while
    // saving is reported as failing.
    store->WaitDurable();
    EXPECT_EQ(store->GetInt("Money"), 7);
    EXPECT_TRUE(store->SavesFailing());
    const auto errors = capture.Matching("Saved-state store " + file.string());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("could not be created"), std::string::npos) << errors[0].text;

    fs::create_directory(file.parent_path());
    // With the folder there, the flush makes the store try again to create its file, without being
    // reopened.
    store->Flush();
    store->WaitDurable();
    EXPECT_FALSE(store->SavesFailing());
    // Asks the file, because the store itself answered 7 even before anything was saved.
    EXPECT_EQ(IntInFile(file, "Money"), 7);
}

TEST(SaveStoreOpen, KeyOfAnUnknownKindIsSkippedWithAWarning) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    SaveStore::OpenFile(file)->SetInt("Money", 5);
    // The edit is made between two openings of the store: the kind 9 is unknown to it, while the
    // row is otherwise well formed.
    EditFile(file, {"INSERT INTO saved_state VALUES (CAST('Odd' AS BLOB), 9, 1)"});

    Log::Capture capture;
    auto store = SaveStore::OpenFile(file);
    EXPECT_EQ(store->GetInt("Money"), 5);
    EXPECT_FALSE(store->HasKey("Odd"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, Log::Level::Warning);
    EXPECT_NE(capture.lines()[0].text.find("1 keys of an unknown kind"), std::string::npos);
}

TEST(SaveStoreOpen, IntegerBeyondThe32BitRangeIsClampedWithOneWarning) {
    TempFolder folder;
    const fs::path file = folder / "save.db";
    SaveStore::OpenFile(file)->SetInt("Money", 5);
    // Kind 0 is an integer. 2147483648 is one above the largest 32-bit value and -2147483649 one
    // below the smallest, so both edges are tried, along with a number far outside.
    EditFile(file, {"UPDATE saved_state SET value = 2147483648 WHERE key = CAST('Money' AS BLOB)",
                    "INSERT INTO saved_state VALUES (CAST('Worker' AS BLOB), 0, 9999999999999)",
                    "INSERT INTO saved_state VALUES (CAST('Debt' AS BLOB), 0, -2147483649)"});

    Log::Capture capture;
    auto store = SaveStore::OpenFile(file);
    EXPECT_EQ(store->GetInt("Money"), 2147483647);
    EXPECT_EQ(store->GetInt("Worker"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
    // cannot be written as one int literal.
    EXPECT_EQ(store->GetInt("Debt"), -2147483647 - 1);
    // Three clamped keys share a single warning that carries their number, instead of one line
    // each.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, Log::Level::Warning);
    EXPECT_NE(capture.lines()[0].text.find("3 integers beyond the 32-bit range"), std::string::npos)
        << capture.lines()[0].text;
}

// A small file system of its own that the test fills to the last byte.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "a full disk needs a small mount, and a browser has no mounts";
#else
        if (geteuid() != 0) GTEST_SKIP() << "a full disk needs a small mount, and so root";
        // GTEST_SKIP returns from SetUp and the test body is not run, so a machine that forbids
        // mounts skips these tests instead of failing them.
        if (mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=512k") != 0)
            GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
        mounted = true;
#endif
    }
    void TearDown() override {
#ifndef __EMSCRIPTEN__
        // TearDown runs after a skipped SetUp too, hence the flag. MNT_DETACH takes the mount away
        // even if a file on it is still open, and this happens before the member mountPoint is
        // destroyed.
        if (mounted) umount2(mountPoint.path().c_str(), MNT_DETACH);
#endif
    }
    // Writes a filler file until the disk has no byte left.
    void Fill() {
        std::FILE* filler = std::fopen((mountPoint / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, 'f');
        // A short count means that a block no longer fitted; fewer than 4096 bytes may still be
        // free after it.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        std::fclose(filler);
        // Takes up what the block loop left, one byte at a time. Each byte is flushed, as a
        // buffered one would seem written on a full disk. The loop also ends if the file cannot be
        // opened.
        for (std::FILE* more; (more = std::fopen((mountPoint / "filler2").c_str(), "ab"));) {
            const bool wrote = std::fputc('f', more) != EOF && std::fflush(more) == 0;
            std::fclose(more);
            if (!wrote) break;
        }
    }
    void Free() {
        // Removing a file that is not there is no error, so this works whether or not the second
        // filler was made.
        fs::remove(mountPoint / "filler");
        fs::remove(mountPoint / "filler2");
    }

    TempFolder mountPoint{"farm-disk"};
    // Must stay below mountPoint, from which it is built: members are initialised in the order of
    // their declaration.
    fs::path file = mountPoint / "save.db";
    bool mounted = false;
};

TEST_F(FullDisk, AtStartTheFileIsLeftAndSavedOnceThereIsRoom) {
    WriteKeys(file);
    // The store is written first and the disk filled after, so the file is whole and only new
    // writes lack room.
    Fill();
    Log::Capture capture;
    auto store = SaveStore::OpenFile(file, ShortBusyTime());
    // A full disk does not stop reading: the saved keys must all be there, with one error line and
    // nothing moved aside.
    EXPECT_EQ(KeysHeld(*store), KEY_COUNT);
    EXPECT_EQ(Errors(capture).size(), 1u);
    EXPECT_TRUE(Aside(file).empty());
    store->SetInt("Money", 99);
    store->WaitDurable();
    EXPECT_TRUE(store->SavesFailing());

    Free();
    store->Flush();
    store->WaitDurable();
    EXPECT_FALSE(store->SavesFailing());
    // Closed and opened again, so that the checks below read what reached the disk and not the old
    // store's memory.
    store.reset();
    store = SaveStore::OpenFile(file);
    EXPECT_EQ(KeysHeld(*store), KEY_COUNT);
    EXPECT_EQ(store->GetInt("Money"), 99);
}

TEST_F(FullDisk, DuringPlayWritesAreKeptUntilThereIsRoom) {
    auto store = SaveStore::OpenFile(file, ShortBusyTime());
    store->SetInt("Money", 1);
    // Saves "Money" while there is still room, so it is not among the unsaved changes counted
    // after the disk is full.
    store->WaitDurable();
    Fill();
    Log::Capture capture;
    for (int i = 0; i < KEY_COUNT; ++i) SetKey(*store, i);
    store->WaitDurable();
    EXPECT_TRUE(store->SavesFailing());
    // Each of the KEY_COUNT writes must still be held as unsaved; a smaller number would mean that
    // some were dropped when the save failed.
    EXPECT_EQ(store->UnsavedChanges(), static_cast<std::size_t>(KEY_COUNT));
    EXPECT_TRUE(capture.Contains("could not save"));

    Free();
    // The writes kept in memory go to the file now, without being set again.
    store->Flush();
    store->WaitDurable();
    EXPECT_FALSE(store->SavesFailing());
    store.reset();
    store = SaveStore::OpenFile(file);
    EXPECT_EQ(KeysHeld(*store), KEY_COUNT);
}

}  // namespace
