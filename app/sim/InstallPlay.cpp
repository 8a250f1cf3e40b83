/*
 * Plays one simulated install frame by frame over several sessions and gathers its figures into a
 * JSON result. Each session builds a new World on the same save.db, so the farm's progress passes
 * from one to the next through the store. Within a session the bot acts, the world steps, and at
 * fixed frame counts the store is sampled into the timeline and the captured log is drained into
 * the tally. Seeds come from the options and the install's index, and time is the sum of the
 * frames played. Setup problems are thrown to the caller.
 */
#include "app/sim/InstallPlay.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sim/FarmCounts.h"
#include "app/sim/InstallTemper.h"
#include "content/BuildList.h"
#include "content/FarmLayout.h"
#include "content/bot/FarmBot.h"
#include "engine/core/RandomSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/platform/DataFolder.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SaveKeys.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "services/OutsideServicesSystem.h"
#include "services/ServicesSandbox.h"

namespace InstallPlay {
namespace {

constexpr const char* GROUND_LAYERS_FILE = "ground-layers.bin";

using Json = nlohmann::ordered_json;

// A file that cannot be opened gives an empty text here, not an exception.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parallel columns: the same position in each belongs to the same sample, so a new column needs a
// line in both Add and ToJson.
struct Timeline {
    Json minute = Json::array(), money = Json::array(), level = Json::array(),
         areas = Json::array(), workers = Json::array(), upgrades = Json::array(),
         interstitials = Json::array(), rewarded = Json::array(), revenue = Json::array(),
         cheapestClosed = Json::array();

    void Add(double minutes, const FarmCounts& c) {
        // Rounded because the played time is a sum of many small steps and may land just beside
        // the whole minute.
        minute.push_back(std::lround(minutes));
        money.push_back(c.money);
        level.push_back(c.level);
        areas.push_back(c.areas);
        workers.push_back(c.workers);
        upgrades.push_back(c.upgrades());
        interstitials.push_back(c.interstitials);
        rewarded.push_back(c.rewarded);
        revenue.push_back(c.revenue);
        cheapestClosed.push_back(c.cheapestClosed);
    }
    Json ToJson() const {
        return Json{{"minute", minute},
                    {"money", money},
                    {"level", level},
                    {"areas", areas},
                    {"workers", workers},
                    {"upgrades", upgrades},
                    {"interstitials", interstitials},
                    {"rewarded", rewarded},
                    {"revenue", revenue},
                    {"cheapestClosed", cheapestClosed}};
    }
};

// Warning and error lines of the run, counted; the distinct error texts kept (a few).
struct LogTally {
    int warnings = 0;
    int errors = 0;
    Json errorLines = Json::array();

    // Empties the capture after counting, so no line is counted twice on the next call.
    void Take(Log::Capture& capture) {
        for (const Log::Line& line : capture.lines()) {
            if (line.level == Log::Level::Warning) ++warnings;
            if (line.level != Log::Level::Error) continue;
            ++errors;
            // Texts are cut before they are compared, so errors that differ only after 200
            // characters share one entry. Fifty equal errors count as 50 but keep one text.
            std::string text = line.text.substr(0, 200);
            bool known = false;
            for (const Json& seen : errorLines) known = known || seen == text;
            if (!known && errorLines.size() < 20) errorLines.push_back(text);
        }
        capture.Clear();
    }
};

}  // namespace

// Sessions and the frame time must be above 0, since both are divisors. The progress callback may
// be empty; otherwise it gets the played seconds at each sampled minute.
Json Play(const SimOptions& options, int index, const Progress& progress) {
    const InstallTemper install = InstallTemper::Draw(options.seed, index, options.sessions);
    const std::filesystem::path folder = options.InstallFolder(index);
    // An old save.db would carry its progress into this run, so the folder is emptied before it is
    // prepared.
    std::filesystem::remove_all(folder);
    if (auto problem = DataFolder::Prepare(folder)) throw std::runtime_error(*problem);

    const std::string farmText = ReadText(options.LayoutFile());
    const LoadedFarmLayout layout = FarmLayout::Parse(farmText, options.LayoutFile().string());
    if (!layout.layout) throw std::runtime_error(layout.error);
    const std::vector<AreaEntry> areas = Areas(farmText);
    Sdk::SandboxConfig sandbox = Sdk::SandboxConfig::LoadOrDefaults(options.SandboxFile());

    Log::Capture capture(Log::Level::Warning);  // the tally counts warnings and errors only
    LogTally tally;
    Timeline timeline;
    Json sessions = Json::array();
    Json levelReached = Json::object();
    std::map<std::string, Json> valueReports;

    const double sessionSeconds = options.hours * 3600.0 / options.sessions;
    // For 10 hours in 5 sessions at 0.02 s a frame: 7200 s and 360000 frames a session, 3000
    // frames a minute, 50 a second. The frame time must be short enough to leave at least 1 frame
    // a second, as that count is a divisor below.
    const long framesPerSession = std::lround(sessionSeconds / options.frameTime);
    const long framesPerMinute = std::lround(60.0 / options.frameTime);
    const long framesPerSecond = std::lround(1.0 / options.frameTime);
    double played = 0.0;
    FarmCounts counts;
    for (int session = 0; session < options.sessions; ++session) {
        // Lives for one pass of the loop, so it is gone before the next session opens the same
        // file. The release gives up ownership of the store, which the world has to take over.
        World world(SaveStore::OpenFile(folder / "save.db").release());
        world.random().seed(install.seed + static_cast<unsigned>(session));
        // The shift leaves the low 16 bits to the session number, so installs with different seeds
        // do not overlap below 65536 sessions: seed 3, session 2 gives 196608 + 2 = 196610.
        sandbox.seed = (static_cast<std::uint64_t>(install.seed) << 16) + session;
        auto& services = Orvane::SDK::OutsideServicesSystem::Install(
            world,
            std::make_unique<Orvane::SDK::ServicesSandbox>(
                sandbox, folder, Orvane::SDK::ServicesSandbox::FindProfile(options.sandbox).name));
        // Every install of the study walks the same ground: the first to build it keeps it.
        Navigation::Of(world).ShareGroundLayers(options.out / "installs" / GROUND_LAYERS_FILE);
        // The scenes have to be registered before the first one can be loaded.
        BuildList::Register(world.scenes(), layout, Looks::Unseen);
        world.scenes().LoadScene(0);
        // A copy, so that the shifted seed stays out of the install's own temper. Session 0 keeps
        // the drawn seed and later ones move away from it, so the bot does not start each session
        // from the same seed.
        FarmBot::Temper temper = install.temper;
        temper.seed += static_cast<unsigned>(session) * 7919u;
        FarmBot bot(install.character, temper);

        // The stored totals run on across sessions; a session's share is the end minus this. With
        // 12 ads at the start and 17 at the end, it records 5.
        const FarmCounts atStart = FarmCounts::Read(world.store(), areas);
        if (session == 0) {
            // A fresh install shows the start balance before the wallet first saves it.
            FarmCounts fresh = atStart;
            if (!world.store().HasKey(SaveKeys::MONEY)) fresh.money = layout.layout->startMoney;
            timeline.Add(0.0, fresh);
        }
        // Counting from 1 puts a sample at the end of each full minute. A session of 150 s is
        // sampled at 60 and 120 s; its last 30 s still count as played, so the next sample comes
        // at 210 s.
        for (long frame = 1; frame <= framesPerSession; ++frame) {
            bot.Act(world);
            world.Step(options.frameTime);
            played += options.frameTime;
            // Looks once a second, so a level's time can be up to a second late, and a level
            // passed between two looks gets no entry. The first time seen is kept, and level 1 is
            // left out as the start.
            if (frame % framesPerSecond == 0) {
                int level = world.store().GetInt(SaveKeys::FAKE_LEVEL, 1);
                std::string key = std::to_string(level);
                if (level > 1 && !levelReached.contains(key))
                    levelReached[key] = std::lround(played);
            }
            if (frame % framesPerMinute == 0) {
                timeline.Add(played / 60.0, FarmCounts::Read(world.store(), areas));
                tally.Take(capture);
                if (progress) progress(played);
            }
        }
        // Comes before the final count, so that whatever is stored on a pause is included in it.
        world.SetApplicationPaused(true);
        counts = FarmCounts::Read(world.store(), areas);
        // Emplace keeps the first report of a level name; one from a later session does not
        // replace it. The journal is read here while the session's services still exist.
        for (Json& report : ValueReports(services.sandbox().journal()))
            valueReports.emplace(report["level_name"].get<std::string>(), std::move(report));
        Json record{{"seconds", std::lround(sessionSeconds)},
                    {"interstitials", counts.interstitials - atStart.interstitials},
                    {"rewarded", counts.rewarded - atStart.rewarded},
                    {"revenue", counts.revenue - atStart.revenue}};
        // Pauses lie between sessions, so the last one has none and one entry fewer than the
        // sessions is read.
        if (session + 1 < options.sessions) record["pauseMinutes"] = install.pauseMinutes[session];
        sessions.push_back(std::move(record));
    }
    // Picks up the lines logged since the last full minute, including those from pausing.
    tally.Take(capture);

    const FarmBot::Temper& t = install.temper;
    Json reports = Json::array();
    // The map orders names as text, where "10" comes before "2".
    for (auto& [name, report] : valueReports) reports.push_back(report);
    Json result{{"index", index},
                {"temper",
                 {{"stick", t.stick},
                  {"pauseChance", t.pauseChance},
                  {"pauseSeconds", t.pauseSeconds},
                  {"watchChance", t.watchChance},
                  {"closesDialogs", t.closesDialogs},
                  {"character", install.character}}},
                {"areaCount", areas.size()},
                {"timeline", timeline.ToJson()},
                {"levelReached", levelReached},
                {"sessions", sessions},
                {"valueReports", reports},
                {"warnings", tally.warnings},
                {"errors", tally.errors},
                {"errorLines", tally.errorLines}};
    // Written last, so a run that throws earlier leaves no result file. The temporary stream
    // closes at the end of the statement, before the result is returned.
    std::ofstream(folder / "result.json") << result.dump() << "\n";
    return result;
}

}  // namespace InstallPlay
