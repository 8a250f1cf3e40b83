// The soak: the bot plays for many game hours on a sandbox whose services fail often (failing
// loads and shows, slow fills, a consent error), with an app pause every game hour. Every
// game minute it checks what a player could catch the farm at:
//   - the wallet is never below zero, in the game or in the store;
//   - every station's, pile's and carrier's count is its live objects, and no product object
//     lies in two places at once;
//   - what the store holds is what the game shows (the wallet and its text, every producer's
//     and pile's saved count);
//   - no error line but those the sandbox's failures explain;
// and at the end that resident memory stayed flat after the settling time.
//
//   soak --dir DATA [--hours H] [--settle-minutes M] [--sandbox FILE] [--seed S]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/bot/FarmBot.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/flow/SaveKeys.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "services/OutsideServicesSystem.h"
#include "services/ServiceKeys.h"
#include "tests/endurance/DataFolderReset.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif

namespace {

struct Settings {
    fs::path dir;
    fs::path sandbox = Assets::File("sandbox/flaky.json");
    double hours = 100.0;
    double settleMinutes = 60.0;
    unsigned seed = 1;
};

// Error lines the flaky sandbox's failures explain: its consent service fails to update or to
// show the form. Its failing ad loads and shows are retried or only noted, in info lines.
const char* const EXPLAINED[] = {
    "OrvaneSDK Error updating consent information: ",
    "OrvaneSDK Error showing privacy options form with error: ",
};

bool Explained(const std::string& line) {
    for (const char* fragment : EXPLAINED)
        if (line.rfind(fragment, 0) == 0) return true;
    return false;
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class Checker {
public:
    explicit Checker(World& world) : world_(world) {}

    // The faults the farm shows at this moment, one line each.
    std::vector<std::string> Check() {
        faults_.clear();
        seen_.clear();
        SaveStore& store = world_.store();
        if (MoneyManager* wallet = world_.FindObjectOfType<MoneyManager>()) {
            if (wallet->money < 0) Fault("the wallet holds " + std::to_string(wallet->money));
            if (store.GetInt(SaveKeys::MONEY) != wallet->money)
                Fault("the store holds the wallet " +
                      std::to_string(store.GetInt(SaveKeys::MONEY)) + ", the game " +
                      std::to_string(wallet->money));
            if (Text* text = wallet->moneyText.get();
                text && text->text != MoneyManager::DisplayText(wallet->money))
                Fault("the wallet shows \"" + text->text + "\" for " +
                      std::to_string(wallet->money));
        }
        if (store.GetInt(SaveKeys::MONEY) < 0) Fault("the store's wallet is below zero");
        for (ProduceObject* producer : world_.FindObjectsOfType<ProduceObject>()) {
            Live(producer->productList, producer->producerName);
            if (!producer->idForSave.empty() && store.HasKey(producer->idForSave) &&
                store.GetInt(producer->idForSave) != static_cast<int>(producer->productList.size()))
                Fault(producer->producerName + " holds " +
                      std::to_string(producer->productList.size()) + ", the store says " +
                      std::to_string(store.GetInt(producer->idForSave)));
        }
        for (ProducePermit* station : world_.FindObjectsOfType<ProducePermit>())
            Live(station->productList, station->gameObject().name);
        for (TransportationManager* truck : world_.FindObjectsOfType<TransportationManager>())
            Live(truck->productList, "the truck");
        for (MoneyModelManager* pile : world_.FindObjectsOfType<MoneyModelManager>()) {
            Live(pile->moneyList, pile->gameObject().name);
            if (!pile->moneyID.empty() && store.HasKey(pile->moneyID) &&
                store.GetInt(pile->moneyID) != pile->MoneyCount())
                Fault(pile->gameObject().name + " holds " + std::to_string(pile->MoneyCount()) +
                      " money, the store says " + std::to_string(store.GetInt(pile->moneyID)));
        }
        for (PlayerCarry* carrier : world_.FindObjectsOfType<PlayerCarry>()) {
            const std::string name = carrier->gameObject().name;
            Live(carrier->hayProductList, name + "'s hay");
            Live(carrier->milkCrateList, name + "'s crates");
            Live(carrier->milkPackList, name + "'s packs");
        }
        return faults_;
    }

private:
    void Fault(std::string text) { faults_.push_back(std::move(text)); }

    void Live(const std::vector<Ref<GameObject>>& list, const std::string& where) {
        for (const Ref<GameObject>& item : list) {
            GameObject* object = item.get();
            if (!object) {
                Fault(where + " counts an object that is gone");
            } else if (!seen_.insert(object).second) {
                Fault(where + " holds an object that lies somewhere else too");
            }
        }
    }

    World& world_;
    std::vector<std::string> faults_;
    std::set<const GameObject*> seen_;
};

bool Parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--dir")
            s.dir = value;
        else if (name == "--hours")
            s.hours = std::stod(value);
        else if (name == "--settle-minutes")
            s.settleMinutes = std::stod(value);
        else if (name == "--sandbox")
            s.sandbox = value;
        else if (name == "--seed")
            s.seed = static_cast<unsigned>(std::stoul(value));
        else
            return false;
    }
    return !s.dir.empty() && s.hours > 0 && s.settleMinutes >= 0 && s.settleMinutes < s.hours * 60;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!Parse(argc, argv, settings)) {
        std::cerr << "usage: soak --dir DATA [--hours H] [--settle-minutes M] [--sandbox FILE] "
                     "[--seed S]\n";
        return 2;
    }
    Log::SetConsole(false);
    if (std::string problem; !ResetDataFolder(settings.dir, problem)) {
        std::cerr << problem << "\n";
        return 2;
    }
    if (auto problem = DataFolder::Prepare(settings.dir)) {
        std::cerr << *problem << "\n";
        return 2;
    }
    Sdk::SandboxConfig sandbox;
    try {
        sandbox = Sdk::SandboxConfig::Load(settings.sandbox);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 2;
    }
    sandbox.seed = settings.seed;

    Log::Capture capture;
    World world(SaveStore::OpenFile(settings.dir / "save.db").release());
    world.random().seed(settings.seed);
    Orvane::SDK::OutsideServicesSystem::Install(
        world, std::make_unique<Orvane::SDK::ServicesSandbox>(sandbox, settings.dir));
    BuildList::Register(world.scenes());
    world.scenes().LoadScene(0);
    FarmBot::Temper temper;
    temper.pauseChance = 0.02f;
    temper.watchChance = 0.7f;
    temper.seed = settings.seed;
    FarmBot bot(0, temper);
    Checker checker(world);

    constexpr float FRAME = 0.02f;
    const long minutes = std::lround(settings.hours * 60);
    const long settle = std::lround(settings.settleMinutes);
    int faults = 0, explained = 0;
    std::set<std::string> explainedLines;
    long settledKiB = 0, peakKiB = 0;
    int lastMoney = -1;
    long lastChange = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long minute = 1; minute <= minutes && faults < 20; ++minute) {
        for (int frame = 0; frame < 3000; ++frame) {
            bot.Act(world);
            world.Step(FRAME);
        }
        if (minute % 60 == 0) {
            world.SetApplicationPaused(true);
            world.SetApplicationPaused(false);
        }
        // A farm that stands still for a game hour (no payment, no credit) is a stuck player,
        // and money piles up under the workers without end.
        const int money = world.store().GetInt(SaveKeys::MONEY);
        if (money != lastMoney) lastMoney = money, lastChange = minute;
        if (minute - lastChange == 60) {
            std::cerr << "minute " << minute
                      << ": the wallet has not moved for an hour (the bot's task "
                      << static_cast<int>(bot.task()) << ", " << world.objectCount()
                      << " objects)\n";
            ++faults;
        }
        for (const std::string& fault : checker.Check()) {
            std::cerr << "minute " << minute << ": " << fault << "\n";
            ++faults;
        }
        for (const Log::Line& line : capture.lines()) {
            if (line.level != Log::Level::Error) continue;
            if (Explained(line.text)) {
                ++explained;
                if (explainedLines.size() < 10) explainedLines.insert(line.text.substr(0, 160));
            } else {
                std::cerr << "minute " << minute << ": unexplained error line: " << line.text
                          << "\n";
                ++faults;
            }
        }
        capture.Clear();
        if (minute % 600 == 0)
            std::cout << std::unitbuf << "hour " << minute / 60 << ": resident memory "
                      << ResidentKiB() << " KiB\n";
        if (minute == settle) settledKiB = ResidentKiB();
        if (minute > settle) peakKiB = std::max(peakKiB, ResidentKiB());
    }
    // Flat: after the settling time resident memory grows by no more than a twentieth, and
    // at most 8 MiB (allocator slack), whatever the length of the run. Under AddressSanitizer
    // freed memory waits in its quarantine, so there the figures are shown, not judged.
    const long growth = peakKiB - settledKiB;
    if (!UNDER_ADDRESS_SANITIZER && growth > std::max(settledKiB / 20, 8192L)) {
        std::cerr << "resident memory grew from " << settledKiB << " KiB to " << peakKiB
                  << " KiB after the settling time\n";
        ++faults;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << settings.hours << " game hours in " << seconds << " s; wallet "
              << world.store().GetInt(SaveKeys::MONEY) << ", interstitials "
              << world.store().GetInt(ServiceKeys::TOTAL_VIEWED_INTERSTITIAL_ADS) << ", "
              << explained << " explained error lines; resident memory " << settledKiB
              << " KiB after the settling time, at most " << peakKiB << " KiB after; " << faults
              << " faults\n";
    for (const std::string& line : explainedLines) std::cout << "  explained: " << line << "\n";
    return faults == 0 ? 0 : 1;
}
