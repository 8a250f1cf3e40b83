// A pause makes everything written so far durable before the app goes to the background.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Writes the farm's state when the app is paused, as the game's objects do.
class PauseWriter : public Component {
public:
    void OnApplicationPause(bool paused) override {
        if (paused) world().store().SetInt("Money", 1234);
    }
};

// What a killed app would find: the store's files as they are on disk at this moment.
std::unique_ptr<SaveStore> OpenCopyOf(const fs::path& file, const fs::path& copy) {
    for (const char* suffix : {"", "-wal"}) {
        fs::path from = file.string() + suffix;
        if (fs::exists(from)) fs::copy_file(from, copy.string() + suffix);
    }
    return SaveStore::OpenFile(copy);
}

TEST(WorldStoreTest, APauseReturnsOnceEveryWriteIsOnDisk) {
    Log::SetConsole(false);
    TempFolder folder;
    World world(SaveStore::OpenFile(folder / "save.db").release());
    world.store().SetInt("Worker", 2);
    world.CreateObject("Wallet").AddComponent<PauseWriter>();

    world.SetApplicationPaused(true);

    auto onDisk = OpenCopyOf(folder / "save.db", folder / "copy.db");
    EXPECT_EQ(onDisk->GetInt("Worker"), 2);
    EXPECT_EQ(onDisk->GetInt("Money"), 1234);
}

// Another program holding the file's write lock makes the commit wait out the busy time and
// fail: a pause that only asked for a flush would return before that try has ended.
TEST(WorldStoreTest, APauseReturnsOnlyOnceTheCommitHasBeenTried) {
    Log::SetConsole(false);
    TempFolder folder;
    World world(SaveStore::OpenFile(folder / "save.db").release());
    sqlite3* other = nullptr;
    sqlite3_open((folder / "save.db").c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    world.store().SetInt("Worker", 2);
    world.CreateObject("Wallet").AddComponent<PauseWriter>();

    Log::Capture capture;
    world.SetApplicationPaused(true);

    EXPECT_TRUE(world.store().SavesFailing());
    EXPECT_EQ(world.store().UnsavedChanges(), 2u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

}  // namespace
