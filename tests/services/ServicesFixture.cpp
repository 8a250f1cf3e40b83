/*
 * Gives each test a game world whose outside services are played by a sandbox. The constructor
 * puts known settings in place and opens a world on a save file of its own, but the sandbox is
 * made later, on the first call that needs it, so a test can still change its configuration.
 * Stepping, building and waiting go through that lazy creation before they touch the world. A
 * restart drops the world and opens another on the same file, while scene builders and
 * configuration carry over.
 */
#include "tests/services/ServicesFixture.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "services/AdjustLtvCollector.h"
#include "services/OrvaneSDKIronSourceManager.h"

namespace Orvane::SDK {

ServicesFixture::ServicesFixture() {
    Log::SetConsole(false);
    ServicesSettings::SetCurrent(TestSettings());
    static std::atomic<int> runs{0};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name, the process id and a counter keep parallel processes and repeated runs of
    // one test from sharing a file.
    saveFile_ = std::filesystem::path(::testing::TempDir()) /
                (std::string("services-") + test->test_suite_name() + "-" + test->name() + "-" +
                 std::to_string(::getpid()) + "-" + std::to_string(runs++) + ".db");
    // The counter starts at 0 in each process, so a reused process id could meet a leftover file
    // and start from old saved state.
    std::filesystem::remove(saveFile_);
    MakeWorld();
}

ServicesFixture::~ServicesFixture() {
    // The world goes before its files are deleted, and while the members that its scene callbacks
    // use still exist.
    world_.reset();
    // The overload with an error code does not throw from this destructor, for instance when a
    // side file was not created.
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(saveFile_.string() + suffix, ignored);
}

ServicesSettings ServicesFixture::TestSettings() {
    ServicesSettings settings;
    settings.adMediation = {"app-key-android", "app-key-ios",    "banner-unit", "banner-unit-ios",
                            "inter-unit",      "inter-unit-ios", "reward-unit", "reward-unit-ios"};
    settings.attribution = {"apptoken1234", Sdk::AttributionEnvironment::Sandbox};
    settings.social.appId = "social-app-id";
    OrvaneAdjustEventTokens& tokens = settings.eventTokens;
    tokens.INTERSTITIAL_CLICKED = "tkintc";
    tokens.REWARDED_CLICKED = "tkrewc";
    tokens.LEVEL_STARTED = "tklvst";
    tokens.LEVEL_COMPLETED = "tklvco";
    // The array counts from 0 and levels from 1: level 1 puts "tkl001" at index 0, level 10 puts
    // "tkl010" at index 9. The padding keeps tokens at six characters.
    for (int level = 1; level <= OrvaneAdjustEventTokens::LTV_LEVELS; ++level)
        tokens.LEVEL_COMPLETED_N[static_cast<std::size_t>(level - 1)] =
            "tkl" + std::string(level < 10 ? "00" : "0") + std::to_string(level);
    return settings;
}

void ServicesFixture::MakeWorld() {
    world_ = std::make_unique<World>(SaveStore::OpenFile(saveFile_).release());
    const char* names[] = {"Loading", "CharacterChoice", "Farm", "Meadow"};
    // The order of adding gives the index that Load takes. The index is captured by value because
    // the callback runs after this loop has ended.
    for (int index = 0; index < 4; ++index)
        world_->scenes().AddScene(names[index], [this, index](World& world) {
            sceneBuiltAt[static_cast<std::size_t>(index)] = world.time().time;
            if (sceneBuilders[static_cast<std::size_t>(index)])
                sceneBuilders[static_cast<std::size_t>(index)](world);
        });
}

ServicesSandbox& ServicesFixture::sandbox() {
    // A world made by Restart has no such system yet, so the next call here builds a new sandbox.
    if (!world_->GetSystem<OutsideServicesSystem>())
        OutsideServicesSystem::Install(*world_, std::make_unique<ServicesSandbox>(config));
    return OutsideServicesSystem::Of(*world_).sandbox();
}

void ServicesFixture::Build(const std::function<void()>& builder) {
    sandbox();
    world_->Build(builder);
}

OrvaneSDKIronSourceManager& ServicesFixture::BuildAdManager(
    const std::function<void(OrvaneSDKIronSourceManager&)>& configure, bool withCollector) {
    OrvaneSDKIronSourceManager* made = nullptr;
    Build([&] {
        made =
            &world().CreateObject("IronSourceManager").AddComponent<OrvaneSDKIronSourceManager>();
        made->androidAppKey = "app-key-android";
        made->bannerAdUnitIdAndroid = "banner-unit";
        made->interstitialAdUnitIdAndroid = "inter-unit";
        made->rewardedAdUnitIdAndroid = "reward-unit";
        // Runs after the identifiers are set, so a test can override or clear them.
        if (configure) configure(*made);
        if (withCollector) world().CreateObject("Collector").AddComponent<AdjustLtvCollector>();
    });
    return *made;
}

void ServicesFixture::Step(int frames) {
    sandbox();
    for (int i = 0; i < frames; ++i) world_->Step(FRAME);
}

void ServicesFixture::RunFor(double seconds) {
    // Rounds to whole frames: 1.75 s is 7 frames of 0.25 s, and less than half a frame runs none.
    Step(static_cast<int>(std::lround(seconds / FRAME)));
}

bool ServicesFixture::RunUntil(const std::function<bool()>& done, double seconds) {
    sandbox();
    // The condition is checked before each frame and once more after the last, so a condition that
    // already holds costs no frame.
    for (double run = 0; run < seconds; run += FRAME) {
        if (done()) return true;
        world_->Step(FRAME);
    }
    return done();
}

void ServicesFixture::Load(int index) {
    world_->scenes().LoadScene(index);
    Step();
}

void ServicesFixture::Restart() {
    // The old world must be gone before MakeWorld opens the same file again.
    world_.reset();
    sceneBuiltAt = {-1, -1, -1, -1};
    MakeWorld();
}

std::vector<std::string> ServicesFixture::LogTexts() const {
    std::vector<std::string> texts;
    for (const Log::Line& line : log.lines()) texts.push_back(line.text);
    return texts;
}

::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& fragments) {
    // The position only moves forward and each match uses up its line, so a fragment listed twice
    // needs two separate lines. Unlisted lines may lie in between.
    std::size_t next = 0;
    for (const std::string& fragment : fragments) {
        while (next < lines.size() && lines[next].find(fragment) == std::string::npos) ++next;
        if (next == lines.size())
            return ::testing::AssertionFailure()
                   << "\"" << fragment << "\" is missing or out of order";
        ++next;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Orvane::SDK
