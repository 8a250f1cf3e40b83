#include "tests/fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/sim/FarmCounts.h"
#include "content/BuildList.h"
#include "content/FarmLayout.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberText.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxConfigError.h"
#include "services/OrvaneRemoteConfigsManager.h"
#include "services/OutsideServicesSystem.h"
#include "services/ServicesSandbox.h"
#include "services/ServicesSettings.h"

// A promise the code under test broke: reported, then a crash the fuzzer keeps.
#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (false)

namespace FuzzTargets {
namespace {

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of its own for the store's file, gone when the fuzzer ends. Memory-backed where
// there is one: the store waits for the disk twice per input.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "farm-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

struct Quiet {
    Quiet() { Log::SetConsole(false); }
};
const Quiet QUIET_LOG;

}  // namespace

void FarmFile(const std::uint8_t* data, std::size_t size) {
    LoadedFarmLayout loaded = FarmLayout::Parse(Text(data, size), "fuzz.json");
    FUZZ_CHECK(loaded.layout.has_value() != !loaded.error.empty());
    Areas(std::string(Text(data, size)));
    if (!loaded.layout) return;
    // A file that passes builds its farm, navigation mesh included, and plays a frame.
    World world;
    BuildList::Register(world.scenes(), loaded);
    world.scenes().LoadScene(BuildList::FARM);
    world.Step(0.02f);
}

void SandboxFile(const std::uint8_t* data, std::size_t size) {
    try {
        Sdk::SandboxConfig::Parse(Text(data, size), "fuzz.json");
    } catch (const Sdk::SandboxConfigError&) {
        // A faulty file is named in the error; the caller falls back to the defaults.
    }
}

void ServicesFile(const std::uint8_t* data, std::size_t size) {
    Orvane::SDK::ServicesSettings::Parse(Text(data, size), "fuzz.json");
}

// The first byte picks the device's decimal separator; the rest is the remote value, read as
// every kind the game asks for.
void RemoteValue(const std::uint8_t* data, std::size_t size) {
    using namespace Orvane::SDK;
    if (size == 0) return;
    Culture::SetCurrent(Culture{data[0] & 1 ? ',' : '.'});
    Sdk::SandboxConfig config;
    config.productAnalytics.remoteConfigsReadyAfter = 0.0;
    config.productAnalytics.remoteConfigs["int_interval"] = std::string(Text(data + 1, size - 1));
    World world;
    OutsideServicesSystem::Install(world, std::make_unique<ServicesSandbox>(config));
    OrvaneRemoteConfigsManager* manager = nullptr;
    world.Build([&] {
        manager = &world.CreateObject("RemoteConfigs").AddComponent<OrvaneRemoteConfigsManager>();
    });
    world.Step(0.02f);
    OutsideServicesSystem::Of(world).sandbox().services().productAnalytics().Initialize();
    world.Step(0.02f);
    world.Step(0.02f);
    int number = 0;
    float fraction = 0;
    bool flag = false;
    std::string text;
    manager->TryGetRemoteConfigValue("int_interval", number);
    manager->TryGetRemoteConfigValue("int_interval", fraction);
    manager->TryGetRemoteConfigValue("int_interval", flag);
    manager->TryGetRemoteConfigValue("int_interval", text);
    Culture::SetCurrent(Culture{});
}

// Any text parses or not in both cultures without fault; what parses, written back in general
// format, parses again to nearly the same value.
void NumberText(const std::uint8_t* data, std::size_t size) {
    for (char separator : {'.', ','}) {
        Culture culture{separator};
        std::optional<double> value = ::NumberText::ParseGeneral(Text(data, size), culture);
        if (!value) continue;
        std::string written = ::NumberText::FormatGeneral(*value, culture);
        std::optional<double> again = ::NumberText::ParseGeneral(written, culture);
        FUZZ_CHECK(again.has_value());
        if (std::isnan(*value)) {
            FUZZ_CHECK(std::isnan(*again));
        } else if (std::isinf(*value) || *value == 0.0) {
            FUZZ_CHECK(*again == *value);
        } else {
            FUZZ_CHECK(std::abs(*again - *value) <= std::abs(*value) * 1e-14);
        }
        ::NumberText::FormatGeneral(static_cast<float>(*value), culture);
        ::NumberText::FormatFixed2(*value, culture);
    }
}

// The bytes as the store file of a data folder: the store opens, fresh or moved aside, reads
// and takes writes, and closes with them durable.
void StoreFile(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    const std::filesystem::path file = folder / "save.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        std::unique_ptr<SaveStore> store = SaveStore::OpenFile(file);
        store->GetInt("Money");
        store->GetString("TotalRevenue");
        store->SetInt("Money", 42);
    }
    std::unique_ptr<SaveStore> again = SaveStore::OpenFile(file);
    FUZZ_CHECK(again->GetInt("Money") == 42);
}

}  // namespace FuzzTargets
