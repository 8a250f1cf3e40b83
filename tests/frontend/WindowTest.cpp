// What a person sees in the window, read from the pixels: the loading bar, the character
// choice, the farm with its wallet, the farmer's silhouette where something in front hides him,
// the banner, the consent form and a full-screen ad, and a drag that walks the farmer, with a
// mouse or a finger while another taps, and keys that walk him too; along a bot's hour, land to
// the picture's edge, never a band of sky; the farmer's shadow; a ball cut with fewer sides the
// smaller it shows; and the sound and the gamepads, which open once the first frame is shown.
#include <functional>
#include <utility>

#include "WindowFixture.h"
#include "content/bot/FarmBot.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SaveStore.h"
#include "frontend/audio/internal/MixerAudioOutput.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "tests/support/TempFolder.h"

namespace {

// The loading bar's golden fill, from its top to its bottom colour.
bool Golden(glm::u8vec4 p) { return p.r > 200 && p.g > 120 && p.g < 235 && p.b < 110; }
bool White(glm::u8vec4 p) { return p.r > 235 && p.g > 235 && p.b > 235; }
bool Grass(glm::u8vec4 p) { return p.g > p.r + 25 && p.g > p.b + 40; }

constexpr glm::vec2 BOTTOM_CENTRE{540.0f, 1912.0f};

float BarFill(const FramePixels& frame) {
    return WindowFixture::Share(frame, {140.0f, 1590.0f}, {940.0f, 1610.0f}, Golden);
}

}  // namespace

TEST_F(WindowFixture, TheLoadingBarGrows) {
    Open(true);
    if (!window) return;
    Frames(8);
    const float early = BarFill(Look("loading-early"));
    Frames(64);
    const float later = BarFill(Look("loading-later"));
    EXPECT_GT(early, 0.0f) << "some of the bar is filled after a quarter second";
    EXPECT_GT(later, early + 0.15f) << "two seconds on, the bar reaches much further";
}

TEST_F(WindowFixture, TheFirstFrameShowsTheLoadingBarAsTheNextOneDoes) {
    Open(true);
    if (!window) return;
    window->Frame(FRAME, false);  // the loading scene is built and nothing drawn yet
    // The same instant drawn twice: the first picture's shapes are drawn by the glyphs'
    // program, the next ones' by the shapes' own.
    const FramePixels first = window->Capture();
    const FramePixels next = window->Capture();
    const glm::vec2 from{100.0f, 1560.0f}, to{980.0f, 1640.0f};
    auto track = [](glm::u8vec4 p) { return p.r < 120 && p.g < 100 && p.b < 80; };
    EXPECT_GT(Share(next, from, to, track), 0.5f) << "the bar's dark track";
    EXPECT_EQ(Share(first, from, to, track), Share(next, from, to, track))
        << "the first picture's bar";
}

TEST_F(WindowFixture, TheFarmersShadowFallsOnTheGrassBesideHim) {
    Open();
    if (!window) return;
    Frames(2);  // the first frame is drawn in full sun; the shadows come with the second
    FramePixels frame = Look("loading-shadow");
    auto shaded = [](glm::u8vec4 p) { return Grass(p) && p.g < 150; };
    auto sunlit = [](glm::u8vec4 p) { return Grass(p) && p.g > 180; };
    EXPECT_GT(Share(frame, {840.0f, 1365.0f}, {900.0f, 1395.0f}, shaded), 0.8f);
    EXPECT_GT(Share(frame, {960.0f, 1420.0f}, {1060.0f, 1460.0f}, sunlit), 0.8f);
}

TEST_F(WindowFixture, TheGamepadsAreLookedForOnceTheFirstFrameIsShown) {
    Open();
    if (!window) return;
    Frames(1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the first frame waits for no gamepad";
    Frames(1);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "from the second frame on one can play";
}

TEST_F(WindowFixture, TheSoundOpensAfterTheFirstFrameAndPlaysTheGamesOneShots) {
    Open();
    if (!window) return;
    Frames(1);
    EXPECT_NE(Audio::Of(world).headless(), nullptr) << "the first frame waits for no sound";
    Frames(1);
    auto* sound = dynamic_cast<MixerAudioOutput*>(&Audio::Of(world).output());
    ASSERT_NE(sound, nullptr) << "from the second frame on the mixer plays the sounds";
    AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.PlayOneShot({"collect", 0.1f});
    EXPECT_EQ(sound->played(), 1);
}

TEST_F(WindowFixture, TheCharacterChoiceShowsItsCardsAndAClickChoosesThatCharacter) {
    Open(true);
    if (!window) return;
    ASSERT_TRUE(UntilScene(1)) << "a first run goes to the character choice";
    Frames(32);  // the camera's glide from the loading scene's view
    FramePixels frame = Look("character-choice");
    // Each card's orange frame, half-way along its top edge.
    for (float x : {180.0f, 540.0f, 900.0f})
        EXPECT_TRUE(Near(At(frame, {x, 661.0f}), {1.0f, 0.72f, 0.16f}, 60)) << "card at " << x;
    // The shirts of the three farmers stand on their cards.
    auto red = [](glm::u8vec4 p) { return p.r > 150 && p.r > p.g + 60 && p.r > p.b + 60; };
    auto blue = [](glm::u8vec4 p) { return p.b > 150 && p.b > p.r + 60; };
    EXPECT_GT(Share(frame, {60.0f, 700.0f}, {300.0f, 1200.0f}, red), 0.02f);
    EXPECT_GT(Share(frame, {420.0f, 700.0f}, {660.0f, 1200.0f}, blue), 0.02f);

    Click({900.0f, 960.0f});
    EXPECT_EQ(world.store().GetInt(SaveKeys::CHARACTER, -1), 2);
    EXPECT_TRUE(UntilScene(2, 1.0f)) << "the farm follows the choice";
}

TEST_F(WindowFixture, TheFarmShowsTheGroundThePlayerNearTheCentreAndTheWallet) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    Frames(16);
    FramePixels frame = Look("farm");
    EXPECT_GT(Share(frame, {0.0f, 200.0f}, {1080.0f, 1700.0f}, Grass), 0.3f) << "the ground";
    // The chosen farmer's red shirt, in the middle third of the screen.
    auto shirt = [](glm::u8vec4 p) { return p.r > 170 && p.g < 130 && p.b < 130; };
    EXPECT_GT(Share(frame, {360.0f, 640.0f}, {720.0f, 1280.0f}, shirt), 0.002f) << "the player";
    // The wallet's white digits at the top centre in their dark rim, and nothing else white
    // up there.
    EXPECT_GT(Share(frame, {440.0f, 60.0f}, {640.0f, 140.0f}, White), 0.03f) << "the wallet";
    auto rim = [](glm::u8vec4 p) { return p.r < 70 && p.g < 60 && p.b < 50; };
    EXPECT_GT(Share(frame, {440.0f, 60.0f}, {640.0f, 140.0f}, rim), 0.03f) << "the wallet's rim";
}

TEST_F(WindowFixture, TheFarmerHiddenBehindATallBlockShowsAsASilhouetteThroughIt) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    Frames(16);
    // The silhouette's pale blue over a brown block, in the lower part of the screen where the
    // farmer stands (above it the distance's haze tints the trees towards the sky).
    auto silhouette = [](glm::u8vec4 p) {
        return p.b > 190 && p.g > 160 && p.r < 190 && p.b > p.r + 40;
    };
    const glm::vec2 from{0.0f, 640.0f}, to{1080.0f, 1700.0f};
    EXPECT_EQ(Share(Look("farmer-in-sight"), from, to, silhouette), 0.0f) << "nothing hides him";

    // A block taller than the farmer, between him and the camera, as a tall stack would stand.
    GameObject* player = world.Find("Player");
    ASSERT_TRUE(player);
    GameObject& block = world.CreateObject("Block");
    block.transform().SetLocalPosition(player->transform().position() + glm::vec3(0, 1.5f, -1.0f));
    block.transform().SetLocalScale({2.5f, 3.0f, 0.4f});
    MeshRenderer& model = block.AddComponent<MeshRenderer>();
    model.sharedMaterials.push_back(std::make_shared<Material>());
    model.sharedMaterials[0]->mainColor = {0.45f, 0.30f, 0.20f, 1.0f};
    Frames(2);
    EXPECT_GT(Share(Look("farmer-hidden"), from, to, silhouette), 0.001f) << "his silhouette";
}

TEST_F(WindowFixture, ABallSmallOnScreenIsCutWithFewerSidesThanALargeOne) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    Frames(16);
    GameObject* player = world.Find("Player");
    ASSERT_TRUE(player);
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetLocalPosition(player->transform().position() + glm::vec3(0, 2.5f, 0));
    MeshRenderer& model = ball.AddComponent<MeshRenderer>();
    model.mesh = Mesh::Sphere;
    model.sharedMaterials.push_back(std::make_shared<Material>());
    Frames(1);  // the ball joins the draw list
    // The same instant drawn with and without the ball: nothing else moves.
    auto trianglesOfBall = [&](float size) {
        ball.transform().SetLocalScale(glm::vec3(size));
        model.SetEnabled(true);
        window->Capture();
        const long with = window->renderer().triangles();
        model.SetEnabled(false);
        window->Capture();
        return with - window->renderer().triangles();
    };
    EXPECT_EQ(trianglesOfBall(1.0f), 120) << "a ball of a metre: 12 sides, 6 rings";
    EXPECT_EQ(trianglesOfBall(0.3f), 48) << "a flower's size: 8 sides, 4 rings";
    EXPECT_EQ(trianglesOfBall(0.05f), 24) << "a bead: 6 sides, 3 rings";
}

// The rows of the picture's lower nine tenths that are mostly the sky's colour.
int SkyRows(const FramePixels& frame) {
    int rows = 0;
    for (int y = frame.height / 10; y < frame.height; ++y) {
        int sky = 0;
        for (int x = 0; x < frame.width; ++x)
            sky += WindowFixture::Near(frame.At(x, y), SceneRenderer::SKY_COLOR, 24) ? 1 : 0;
        rows += sky * 2 > frame.width ? 1 : 0;
    }
    return rows;
}

TEST_F(WindowFixture, AlongABotsHourTheLandReachesThePicturesEdgeWithNoBandOfSky) {
    Open(true);
    if (!window) return;
    FarmBot bot;
    constexpr int FRAMES_A_LOOK = 2 * 60 * 32;  // a picture every two minutes of play
    int looks = 0;
    for (int frame = 1; frame <= 60 * 60 * 32; ++frame) {
        bot.Act(world);
        const bool look = frame % FRAMES_A_LOOK == 0;
        window->Frame(FRAME, look);
        if (!look || world.scenes().activeSceneIndex() != 2 || window->screens().covering())
            continue;
        ++looks;
        EXPECT_EQ(SkyRows(Look("hour-" + std::to_string(frame / FRAMES_A_LOOK))), 0)
            << "at " << frame / 32 << " s";
    }
    EXPECT_GT(looks, 20) << "the farm was seen along the hour";
}

TEST_F(WindowFixture, TheBannerShowsAtTheBottomCentre) {
    world.store().SetInt(SaveKeys::CHARACTER, 0);
    Open(true);
    if (!window) return;
    EXPECT_FALSE(Near(At(Look("before-banner"), BOTTOM_CENTRE), SandboxScreens::BANNER_COLOR, 20));
    ASSERT_TRUE(Until([&] { return window->screens().bannerShown(); }, 10.0f));
    Frames(1);
    EXPECT_TRUE(Near(At(Look("banner"), BOTTOM_CENTRE), SandboxScreens::BANNER_COLOR, 20));
}

TEST_F(WindowFixture, AFirstRunAsksForConsentAndAcceptStartsTheServices) {
    config.consent.formRequired = true;
    Open();
    if (!window) return;
    ASSERT_TRUE(Until([&] { return window->screens().consentShown(); }, 3.0f));
    Frames(1);
    FramePixels form = Look("consent");
    const glm::vec2 acceptFace = SandboxScreens::ACCEPT.centre - glm::vec2(250.0f, 0.0f);
    EXPECT_TRUE(Near(At(form, acceptFace), {0.24f, 0.69f, 0.35f}, 20)) << "the accept button";
    Frames(64);
    auto& journal = Orvane::SDK::OutsideServicesSystem::Of(world).sandbox().journal();
    EXPECT_TRUE(journal.Find("productAnalytics", "Initialize").empty()) << "nothing starts before";

    Click(SandboxScreens::ACCEPT.centre);
    Frames(2);
    EXPECT_FALSE(window->screens().consentShown());
    EXPECT_EQ(journal.Find("productAnalytics", "Initialize").size(), 1u);
    const auto consent = journal.Find("adMediation", "SetConsent");
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0].args[0], true);
}

TEST_F(WindowFixture, AnInterstitialCoversTheScreenUntilItsCloseButton) {
    config.adMediation.interstitial.openDuration = 1.0;
    world.store().SetInt(SaveKeys::CHARACTER, 0);
    Open(true);
    if (!window) return;
    ASSERT_TRUE(UntilScene(2));
    auto* ads = Orvane::SDK::OrvaneSDKIronSourceManager::Instance();
    ASSERT_TRUE(ads);
    ASSERT_TRUE(Until([&] { return ads->IsInterstitialReady(); }, 10.0f));
    window->screens().SetAutopilot(false);
    ads->ShowInterstitialAd("test", true);
    Frames(2);
    ASSERT_TRUE(window->screens().adShown());
    FramePixels ad = Look("interstitial");
    EXPECT_LT(Share(ad, {0.0f, 0.0f}, {1080.0f, 1920.0f}, Grass), 0.01f) << "no farm shows";
    EXPECT_TRUE(Near(At(ad, {20.0f, 20.0f}), {0.36f, 0.24f, 0.78f}, 30));

    Click(SandboxScreens::CLOSE_AD.centre);
    EXPECT_TRUE(window->screens().adShown()) << "the close button comes after the countdown";
    Frames(32);
    Click(SandboxScreens::CLOSE_AD.centre);
    Frames(2);
    EXPECT_FALSE(window->screens().adShown());
    EXPECT_GT(Share(Look("after-interstitial"), {0.0f, 200.0f}, {1080.0f, 1700.0f}, Grass), 0.3f)
        << "back on the farm";
}

TEST_F(WindowFixture, ADragWalksTheFarmer) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    Frames(4);
    GameObject* player = world.Find("Player");
    ASSERT_TRUE(player);
    const glm::vec3 start = player->transform().position();
    Mouse(SDL_MOUSEBUTTONDOWN, {540.0f, 1500.0f});
    Frames(1);
    Mouse(SDL_MOUSEMOTION, {540.0f, 1300.0f});  // up the screen: away from the camera
    Frames(24);
    Mouse(SDL_MOUSEBUTTONUP, {540.0f, 1300.0f});
    Frames(1);
    const glm::vec3 moved = player->transform().position() - start;
    EXPECT_GT(moved.z, 1.0f);
    EXPECT_LT(std::abs(moved.x), 0.5f);
}

TEST_F(WindowFixture, HeldKeysWalkTheFarmerWithNoPointer) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    Frames(4);
    GameObject* player = world.Find("Player");
    ASSERT_TRUE(player);
    const struct {
        SDL_Scancode key;
        glm::vec2 way;  // along x and z of the farm
    } cases[] = {
        {SDL_SCANCODE_W, {0.0f, 1.0f}},
        {SDL_SCANCODE_DOWN, {0.0f, -1.0f}},
        {SDL_SCANCODE_D, {1.0f, 0.0f}},
        {SDL_SCANCODE_LEFT, {-1.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const glm::vec3 start = player->transform().position();
        Key(SDL_KEYDOWN, c.key);
        Frames(24);
        Key(SDL_KEYUP, c.key);
        Frames(1);
        const glm::vec3 moved = player->transform().position() - start;
        EXPECT_GT(glm::dot(glm::vec2(moved.x, moved.z), c.way), 1.0f) << SDL_GetScancodeName(c.key);
        const glm::vec3 stop = player->transform().position();
        Frames(8);
        EXPECT_LT(glm::length(player->transform().position() - stop), 0.01f)
            << "stands once " << SDL_GetScancodeName(c.key) << " is up";
    }
}

TEST_F(WindowFixture, TheFirstFingerWalksTheFarmerWhileASecondTapsAButton) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    Frames(4);
    GameObject* player = world.Find("Player");
    ASSERT_TRUE(player);
    const glm::vec3 start = player->transform().position();
    Finger(SDL_FINGERDOWN, 7, {540.0f, 1500.0f});
    Frames(1);
    Finger(SDL_FINGERMOTION, 7, {540.0f, 1300.0f});
    Frames(4);
    const glm::vec2 soundToggle{850.0f, 100.0f};
    Finger(SDL_FINGERDOWN, 8, soundToggle);
    Frames(1);
    Finger(SDL_FINGERUP, 8, soundToggle);
    Frames(20);
    Finger(SDL_FINGERUP, 7, {540.0f, 1300.0f});
    Frames(1);
    EXPECT_EQ(world.store().GetString(SaveKeys::SOUND_STATUS), "Off") << "the second finger's tap";
    const glm::vec3 moved = player->transform().position() - start;
    EXPECT_GT(moved.z, 1.0f) << "the first finger walked on meanwhile";
    EXPECT_LT(std::abs(moved.x), 0.5f);
}

// A pinch's second finger travels before it lifts: lifting over a button presses nothing.
TEST_F(WindowFixture, ASecondFingerThatTravelledPressesNothingWhereItLifts) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    Frames(4);
    const glm::vec2 soundToggle{850.0f, 100.0f};
    Finger(SDL_FINGERDOWN, 7, {540.0f, 1500.0f});
    Finger(SDL_FINGERDOWN, 8, {700.0f, 600.0f});
    Frames(1);
    Finger(SDL_FINGERMOTION, 8, {800.0f, 300.0f});
    Frames(1);
    Finger(SDL_FINGERUP, 8, soundToggle);
    Frames(4);
    Finger(SDL_FINGERUP, 7, {540.0f, 1500.0f});
    Frames(1);
    EXPECT_NE(world.store().GetString(SaveKeys::SOUND_STATUS), "Off");
}

namespace {

TempFolder& Folder() {
    static TempFolder folder("farm-window");
    return folder;
}

// A store whose folder is not there yet: no commit can succeed until it is made.
class SavesFailingWindow : public WindowFixture {
protected:
    SavesFailingWindow() : WindowFixture(SaveStore::OpenFile(Folder() / "not yet" / "save.db")) {}
};

}  // namespace

TEST_F(SavesFailingWindow, ANoticeStaysUntilACommitSucceeds) {
    Open(true);
    if (!window) return;
    world.store().SetInt(SaveKeys::CHARACTER, 0);
    world.store().Flush();
    world.store().WaitDurable();
    Frames(2);
    const glm::vec2 notice =
        GameWindow::SAVE_NOTICE_AT + glm::vec2(0.0f, 38.0f);  // under the words
    EXPECT_TRUE(Near(At(Look("saves-failing"), notice), GameWindow::SAVE_NOTICE_COLOR, 20));

    std::filesystem::create_directory(Folder() / "not yet");
    world.store().Flush();
    world.store().WaitDurable();
    Frames(1);
    EXPECT_FALSE(Near(At(Look("saves-again"), notice), GameWindow::SAVE_NOTICE_COLOR, 20));
}

namespace {

// A store whose commits are kept by a browser's storage that refuses copies while it is full.
bool storageFull = false;
std::unique_ptr<SaveStore> StoreBehindBrowserStorage() {
    SaveStore::Settings settings;
    settings.afterCommit = [](const std::function<void(bool)>& done) { done(!storageFull); };
    return SaveStore::OpenInMemory(std::move(settings));
}

class BrowserStorageWindow : public WindowFixture {
protected:
    BrowserStorageWindow() : WindowFixture(StoreBehindBrowserStorage()) {}
    ~BrowserStorageWindow() override { storageFull = false; }
    void Commit() {
        world.store().SetInt(SaveKeys::CHARACTER, 0);
        world.store().Flush();
        world.store().WaitDurable();
        Frames(1);
    }
};

}  // namespace

TEST_F(BrowserStorageWindow, ABrowsersFullStorageShowsTheSameNoticeUntilItTakesTheSaveAgain) {
    Open(true);
    if (!window) return;
    const glm::vec2 notice = GameWindow::SAVE_NOTICE_AT + glm::vec2(0.0f, 38.0f);
    Commit();
    EXPECT_FALSE(Near(At(Look("storage-fine"), notice), GameWindow::SAVE_NOTICE_COLOR, 20));
    storageFull = true;
    Commit();
    EXPECT_TRUE(Near(At(Look("storage-full"), notice), GameWindow::SAVE_NOTICE_COLOR, 20));
    storageFull = false;
    Commit();
    EXPECT_FALSE(Near(At(Look("storage-again"), notice), GameWindow::SAVE_NOTICE_COLOR, 20));
}
