// A power cut, unlike a killed app, loses what the disk's cache held: every write since the
// last sync, or a random part of it. Whatever a flush made durable before the cut must be in
// the file afterwards, and the file must pass its check.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/engine/store/PowerCutVfs.h"
#include "tests/engine/store/StoreFiles.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int COUNTERS = 20;
constexpr int TEXTS = 6;
constexpr int ROUNDS = 40;

// Every key's value grows with the step that wrote it, so a key read back after the cut must
// hold at least the step it had when it was last made durable.
using Steps = std::map<std::string, int>;

int StepOf(const SaveStore& store, const std::string& key) {
    if (key.starts_with("counter")) return store.GetInt(key, -1);
    const std::string text = store.GetString(key);
    return text.empty() ? -1 : std::stoi(text);
}

// Sets, flushes and waits in rounds until some rounds after the power has gone; returns the
// steps made durable last before the cut.
Steps Burst(SaveStore& store, const PowerCutVfs& vfs) {
    Steps written;
    Steps durable;
    int step = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        for (int i = 0; i < COUNTERS; i += 1 + round % 3) {
            const std::string key = "counter" + std::to_string(i);
            store.SetInt(key, ++step);
            written[key] = step;
        }
        const std::string key = "text" + std::to_string(round % TEXTS);
        store.SetString(key, std::to_string(++step) + std::string(3000, 't'));
        written[key] = step;
        if (round % 4 == 3) continue;
        store.Flush();
        store.WaitDurable();
        if (!store.SavesFailing()) durable = written;
        if (vfs.IsCut()) break;
    }
    return durable;
}

bool PassesIntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    const bool ok =
        sqlite3_step(check) == SQLITE_ROW &&
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

// Each case with each of the store's writers.
class SaveStorePowerCut : public ::testing::TestWithParam<SaveStore::Writer> {
protected:
    SaveStore::Settings Settings() const {
        SaveStore::Settings settings;
        settings.vfs = PowerCutVfs::NAME;
        settings.writer = GetParam();
        return settings;
    }
};

TEST_P(SaveStorePowerCut, EveryFlushedKeyHoldsAndTheFilePassesItsCheck) {
    Log::SetConsole(false);
    PowerCutVfs vfs;
    const SaveStore::Settings settings = Settings();
    // The writes of one whole burst, counted without a cut.
    std::uint64_t burstWrites = 0;
    {
        TempFolder folder;
        auto store = SaveStore::OpenFile(folder / "save.db", settings);
        const std::uint64_t before = vfs.Writes();
        Burst(*store, vfs);
        burstWrites = vfs.Writes() - before;
    }
    ASSERT_GT(burstWrites, 100u);
    for (bool randomPart : {false, true}) {
        for (std::uint64_t cutAt = 1; cutAt <= burstWrites; cutAt += burstWrites / 50) {
            SCOPED_TRACE(testing::Message() << "cut at write " << cutAt << " of " << burstWrites
                                            << (randomPart ? ", a random part lost" : ""));
            TempFolder folder;
            const fs::path file = folder / "save.db";
            vfs.Reset();
            Steps durable;
            {
                Log::Capture quiet;
                auto store = SaveStore::OpenFile(file, settings);
                vfs.CutAtWrite(cutAt, randomPart, static_cast<unsigned>(cutAt));
                durable = Burst(*store, vfs);
            }
            ASSERT_TRUE(vfs.IsCut());
            vfs.ThrowAwayUnsynced();

            Log::Capture capture;
            auto store = SaveStore::OpenFile(file);
            EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
            for (const auto& [key, step] : durable) ASSERT_GE(StepOf(*store, key), step) << key;
            store.reset();
            EXPECT_TRUE(PassesIntegrityCheck(file));
        }
    }
}

// Every commit waits for its log to reach the disk, so a flushed write survives a power loss.
TEST_P(SaveStorePowerCut, EveryCommitSyncsItsLog) {
    PowerCutVfs vfs;
    TempFolder folder;
    auto store = SaveStore::OpenFile(folder / "save.db", Settings());
    const std::uint64_t before = vfs.Syncs();
    for (int i = 0; i < 10; ++i) {
        store->SetInt("Money", i);
        store->WaitDurable();
    }
    EXPECT_GE(vfs.Syncs() - before, 10u);
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveStorePowerCut, ::testing::ValuesIn(StoreFiles::WRITERS),
                         [](const auto& info) { return StoreFiles::WriterName(info.param); });

}  // namespace
