// A pause makes everything written so far durable before the app goes to the background.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/log/Log.h"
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
    World world(SaveStore::OpenFile(folder / "save.db"));
    world.store().SetInt("Worker", 2);
    world.CreateObject("Wallet").AddComponent<PauseWriter>();

    world.SetApplicationPaused(true);

    auto onDisk = OpenCopyOf(folder / "save.db", folder / "copy.db");
    EXPECT_EQ(onDisk->GetInt("Worker"), 2);
    EXPECT_EQ(onDisk->GetInt("Money"), 1234);
}

}  // namespace
