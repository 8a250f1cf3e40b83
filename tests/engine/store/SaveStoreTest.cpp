#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/engine/store/StoreFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using StoreFiles::IntInFile;

// A store on a file, with each of the two writers: the thread of its own, and the one the
// frame drives (whose clock the test steps). Both keep the same promises.
class SaveStoreFile : public ::testing::TestWithParam<SaveStore::Writer> {
protected:
    SaveStore::Settings Settings() const {
        SaveStore::Settings settings;
        settings.writer = GetParam();
        if (GetParam() == SaveStore::Writer::Frame) settings.now = [now = now] { return *now; };
        return settings;
    }
    std::unique_ptr<SaveStore> Open() const { return SaveStore::OpenFile(file, Settings()); }
    std::unique_ptr<SaveStore> Reopen(std::unique_ptr<SaveStore>& store) const {
        store.reset();
        return Open();
    }
    // Time passes for the frame's writer: its clock moves on, then a frame ends.
    void PassTime(SaveStore& store, std::chrono::milliseconds time) const {
        *now += time;
        store.Tick();
    }

    TempFolder folder;
    std::filesystem::path file = folder / "save.db";
    std::shared_ptr<std::chrono::steady_clock::time_point> now =
        std::make_shared<std::chrono::steady_clock::time_point>();
};

INSTANTIATE_TEST_SUITE_P(Writers, SaveStoreFile, ::testing::ValuesIn(StoreFiles::WRITERS),
                         [](const auto& info) { return StoreFiles::WriterName(info.param); });

TEST(SaveStore, AbsentKeyReadsAsTheDefault) {
    auto store = SaveStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("Money"));
    EXPECT_EQ(store->GetInt("Money"), 0);
    EXPECT_EQ(store->GetInt("Money", 250), 250);
    EXPECT_EQ(store->GetFloat("HaySpeed"), 0.0f);
    EXPECT_EQ(store->GetFloat("HaySpeed", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("TotalRevenue"), "");
    EXPECT_EQ(store->GetString("TotalRevenue", "0"), "0");
}

TEST(SaveStore, ReadsAKeyOnlyAsTheKindItWasWritten) {
    auto store = SaveStore::OpenInMemory();
    store->SetInt("Money", 120);
    store->SetFloat("HaySpeed", 1.9f);
    store->SetString("SoundStatus", "Off");

    EXPECT_TRUE(store->HasKey("Money"));
    EXPECT_EQ(store->GetInt("Money", -1), 120);
    EXPECT_EQ(store->GetFloat("Money", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("Money", "none"), "none");

    EXPECT_EQ(store->GetFloat("HaySpeed", -1.0f), 1.9f);
    EXPECT_EQ(store->GetInt("HaySpeed", -1), -1);
    EXPECT_EQ(store->GetString("HaySpeed", "none"), "none");

    EXPECT_EQ(store->GetString("SoundStatus", "none"), "Off");
    EXPECT_EQ(store->GetInt("SoundStatus", -1), -1);
    EXPECT_EQ(store->GetFloat("SoundStatus", -1.0f), -1.0f);
}

TEST(SaveStore, WriteOfAnotherKindReplacesTheKind) {
    auto store = SaveStore::OpenInMemory();
    store->SetInt("Start", 5);
    store->SetString("Start", "Start");
    EXPECT_EQ(store->GetInt("Start", -1), -1);
    EXPECT_EQ(store->GetString("Start"), "Start");
    store->SetFloat("Start", 0.5f);
    EXPECT_EQ(store->GetString("Start", "none"), "none");
    EXPECT_EQ(store->GetFloat("Start"), 0.5f);
}

TEST_P(SaveStoreFile, KeepsEveryKindAndItsLastKindAcrossReopen) {
    const float floats[] = {0.1f, -0.0f, 1e-38f, 3.4e38f, std::numeric_limits<float>::infinity()};
    auto store = Open();
    store->SetInt("Low", std::numeric_limits<std::int32_t>::min());
    store->SetInt("High", std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < 5; ++i) store->SetFloat("Float" + std::to_string(i), floats[i]);
    store->SetString("Empty", "");
    store->SetString("Changes", "text first");
    store->SetInt("Changes", 7);

    store = Reopen(store);
    EXPECT_EQ(store->GetInt("Low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("High"), std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < 5; ++i) {
        const float read = store->GetFloat("Float" + std::to_string(i), 42.0f);
        EXPECT_EQ(read, floats[i]);
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i]));
    }
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "none"), "");
    EXPECT_EQ(store->GetInt("Changes"), 7);
    EXPECT_EQ(store->GetString("Changes", "none"), "none");
}

TEST_P(SaveStoreFile, AwkwardTextsRoundTripUnchangedAsKeysAndValues) {
    const std::string texts[] = {
        "it's a \"quoted\" text",
        "'); DROP TABLE saved_state; --",
        "SELECT * FROM saved_state WHERE key = ?1",
        "line one\nline two\r\nline three\r",
        "Grüße vom Bauernhof, 農場, ферма 🐄",
        std::string("\xff\xfe\x80 not UTF-8 \xc3"),
        "trailing spaces and tab \t ",
        "",
        std::string(100000, 'x'),
    };
    auto store = Open();
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        store->SetString(texts[i], texts[i]);
        store->SetString("value " + std::to_string(i), texts[i]);
    }

    store = Reopen(store);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store->HasKey(texts[i]));
        EXPECT_EQ(store->GetString(texts[i], "absent"), texts[i]);
        EXPECT_EQ(store->GetString("value " + std::to_string(i), "absent"), texts[i]);
    }
}

TEST_P(SaveStoreFile, FlushedWriteIsInTheFileWhileTheStoreStaysOpen) {
    auto store = Open();
    store->SetInt("TotalViewedRewardedAds", 3);
    store->Flush();
    store->WaitDurable();
    EXPECT_EQ(IntInFile(file, "TotalViewedRewardedAds"), 3);
}

// Nothing asks for it, yet the writer commits the write once its batch has waited the commit
// delay, which lies well inside the promised second.
TEST_P(SaveStoreFile, UnflushedWriteReachesTheFileWithinASecond) {
    EXPECT_LT(SaveStore::Settings{}.commitDelay, 1s);
    SaveStore::Settings settings = Settings();
    if (GetParam() == SaveStore::Writer::Thread) settings.commitDelay = 10ms;
    auto store = SaveStore::OpenFile(file, settings);
    store->SetInt("Money", 90);
    PassTime(*store, 100ms);
    if (GetParam() == SaveStore::Writer::Frame) {
        EXPECT_EQ(IntInFile(file, "Money"), std::nullopt) << "the batch waits for company first";
    }
    PassTime(*store, 900ms);
    ASSERT_TRUE(store->WaitForCommitsTried(1, 20s));
    EXPECT_EQ(IntInFile(file, "Money"), 90);
}

// A store whose folder is missing fails its saves; once the folder is there, a flush makes the
// writer try at once instead of after its hour-long wait.
TEST_P(SaveStoreFile, FlushWakesTheWriterAtOnce) {
    const std::filesystem::path later = folder / "later" / "save.db";
    SaveStore::Settings settings = Settings();
    settings.commitDelay = std::chrono::hours(1);
    settings.firstRetry = settings.lastRetry = std::chrono::hours(1);
    Log::Capture quiet;
    auto store = SaveStore::OpenFile(later, settings);
    store->SetInt("TotalViewedRewardedAds", 3);
    // When the wait returns the writer is back at its own wait, for an hour.
    store->WaitDurable();
    ASSERT_TRUE(store->SavesFailing());
    ASSERT_EQ(store->CommitsTried(), 0u);

    std::filesystem::create_directory(later.parent_path());
    store->Flush();
    ASSERT_TRUE(store->WaitForCommitsTried(1, 20s));
    EXPECT_EQ(IntInFile(later, "TotalViewedRewardedAds"), 3);
}

// Another connection holding the write lock makes the store's commits fail until it lets go.
TEST_P(SaveStoreFile, FailedCommitKeepsItsWritesForTheNextOneOnly) {
    SaveStore::Settings settings = Settings();
    settings.busyTimeout = 20ms;
    auto store = SaveStore::OpenFile(file, settings);
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Log::Capture capture;
    store->SetInt("Money", 10);
    store->WaitDurable();
    store->SetInt("Worker", 2);
    store->SetInt("Money", 11);
    store->WaitDurable();
    EXPECT_TRUE(store->SavesFailing());
    EXPECT_EQ(store->UnsavedChanges(), 2u);
    const auto errors = capture.Matching("could not save");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].level, Log::Level::Error);
    EXPECT_NE(errors[0].text.find(file.string()), std::string::npos);
    EXPECT_EQ(IntInFile(file, "Money"), std::nullopt);

    // Let go: the next try saves every kept write, even with nothing new to save.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    store->WaitDurable();
    EXPECT_FALSE(store->SavesFailing());
    EXPECT_EQ(store->UnsavedChanges(), 0u);
    EXPECT_EQ(IntInFile(file, "Money"), 11);
    EXPECT_EQ(IntInFile(file, "Worker"), 2);

    // Later commits carry only their own writes: a tool's change of "Money" in the file stays.
    sqlite3_exec(other, "UPDATE saved_state SET value = 99 WHERE key = CAST('Money' AS BLOB)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->SetInt("HayLevel", 3);
    store->WaitDurable();
    EXPECT_EQ(IntInFile(file, "HayLevel"), 3);
    EXPECT_EQ(IntInFile(file, "Money"), 99);
    EXPECT_EQ(capture.Matching("is saving again").size(), 1u);
}

TEST_P(SaveStoreFile, CheckpointsKeepTheLogSmall) {
    auto store = Open();
    const std::string text(4000, 'x');
    std::uintmax_t largestLog = 0;
    // 400 commits of 16 pages each: 25 MiB through the log.
    for (int commit = 0; commit < 400; ++commit) {
        for (int i = 0; i < 16; ++i) store->SetString("area" + std::to_string(i), text);
        store->WaitDurable();
        largestLog = std::max(largestLog, std::filesystem::file_size(file.string() + "-wal"));
    }
    EXPECT_LT(largestLog, 2u << 20);
}

// Sets, flushes and waits in a random mix while the writer commits; whatever the batches
// looked like, the file ends up holding the last value of every key.
TEST_P(SaveStoreFile, FileMatchesTheLastWritesAfterAnyMixOfBatches) {
    std::mt19937 random(7);
    std::map<std::string, std::variant<int, float, std::string>> expected;
    auto store = Open();
    for (int step = 0; step < 20000; ++step) {
        const std::string key = "key" + std::to_string(random() % 40);
        switch (random() % 3) {
            case 0:
                store->SetInt(key, step);
                expected[key] = step;
                break;
            case 1:
                store->SetFloat(key, step * 0.5f);
                expected[key] = step * 0.5f;
                break;
            default: {
                const std::string text(random() % 300, static_cast<char>('a' + step % 26));
                store->SetString(key, text);
                expected[key] = text;
            }
        }
        if (random() % 500 == 0) store->Flush();
        if (random() % 5000 == 0) store->WaitDurable();
    }

    store = Reopen(store);
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        if (const int* number = std::get_if<int>(&value)) {
            EXPECT_EQ(store->GetInt(key, -1), *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            EXPECT_EQ(store->GetFloat(key, -1), *real);
        } else {
            EXPECT_EQ(store->GetString(key, "absent"), std::get<std::string>(value));
        }
    }
}

}  // namespace

namespace {

// The hook after a commit that reports when the test says, as the browser's sync of the file
// to its storage does.
struct LaterSync {
    std::vector<std::function<void(bool)>> waiting;
    std::function<void(std::function<void(bool)>)> hook() {
        return [this](std::function<void(bool)> done) { waiting.push_back(std::move(done)); };
    }
};

}  // namespace

// A commit counts as durable only once its sync has finished; a sync that fails keeps the
// commit's writes, also when it was a retry's, and a later try makes them durable.
TEST(SaveStoreFrameWriter, ACommitIsDurableOnlyOnceItsSyncHasFinished) {
    TempFolder folder;
    LaterSync sync;
    SaveStore::Settings settings;
    settings.writer = SaveStore::Writer::Frame;
    settings.afterCommit = sync.hook();
    auto store = SaveStore::OpenFile(folder / "save.db", settings);
    store->SetInt("Money", 5);
    store->Flush();
    ASSERT_EQ(sync.waiting.size(), 1u);
    EXPECT_EQ(StoreFiles::IntInFile(folder / "save.db", "Money"), 5) << "committed";

    Log::Capture capture;
    std::exchange(sync.waiting, {})[0](false);
    EXPECT_TRUE(store->SavesFailing());
    EXPECT_EQ(store->UnsavedChanges(), 1u);
    EXPECT_TRUE(capture.Contains("could not make 1 changes durable"));

    // A retry whose sync fails too still holds the kept write, and saves are still failing.
    store->WaitDurable();
    ASSERT_EQ(sync.waiting.size(), 1u) << "the kept write is committed again";
    std::exchange(sync.waiting, {})[0](false);
    EXPECT_TRUE(store->SavesFailing());
    EXPECT_EQ(store->UnsavedChanges(), 1u);

    store->WaitDurable();
    ASSERT_EQ(sync.waiting.size(), 1u) << "and again";
    std::exchange(sync.waiting, {})[0](true);
    EXPECT_FALSE(store->SavesFailing());
    EXPECT_EQ(store->UnsavedChanges(), 0u);
    store->SetInt("Money", 6);
    store.reset();
    ASSERT_EQ(sync.waiting.size(), 1u) << "shutdown commits what is left";
    sync.waiting[0](true);  // a report after the store has gone changes nothing
    EXPECT_EQ(StoreFiles::IntInFile(folder / "save.db", "Money"), 6);
}

// Without a thread, the frame's end tries a failing file again once its wait is over, and
// not before; nothing else need ask.
TEST(SaveStoreFrameWriter, AFailingFileIsTriedAgainAtTheFrameAfterItsWait) {
    TempFolder folder;
    const std::filesystem::path file = folder / "save.db";
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    SaveStore::Settings settings;
    settings.writer = SaveStore::Writer::Frame;
    settings.now = [now] { return *now; };
    settings.busyTimeout = 20ms;
    settings.firstRetry = 500ms;
    auto store = SaveStore::OpenFile(file, settings);
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::Capture capture;
    store->SetInt("Money", 10);
    store->Flush();
    ASSERT_TRUE(store->SavesFailing());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    *now += 499ms;
    store->Tick();
    EXPECT_TRUE(store->SavesFailing()) << "still waiting";
    *now += 1ms;
    store->Tick();
    EXPECT_FALSE(store->SavesFailing());
    EXPECT_EQ(IntInFile(file, "Money"), 10);
    EXPECT_TRUE(capture.Contains("is saving again"));
}
