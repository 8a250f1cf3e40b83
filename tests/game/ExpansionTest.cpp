// Pay-in areas, the hiring post and the upgrade stations in small fixtures: the rules that are
// easy to get wrong (strictly more money than the price, a payment saved in one commit with
// its paid mark, a player who steps off in the payment step, the sign's cut thousands, exactly
// three opened areas per hire, saved counts beyond the workers or below none, a No that plays
// no ad) and what each shows and saves.
//
// [SECTION] index
// - The fixture: a pay-in area with its sign, effect, sound and level counter
// - Price signs, payments and openings
// - Hiring: the three areas of a hire, saved hires
// - Upgrades
#include <gmock/gmock.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/NewAreaOpen.h"
#include "game/expansion/Upgrade.h"
#include "game/expansion/WorkersManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerRotate.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "services/OutsideServicesSystem.h"
#include "tests/game/GameTest.h"

namespace {

// Pay-in areas stand at the origin and the carrier waits 40 units off on both ground axes, out of
// reach of their triggers. The hiring post and the upgrade stations are put at x = 10 and x = -10,
// so stepping to one of them does not touch the others.
constexpr glm::vec3 AREA_AT{0, 0, 0};
constexpr glm::vec3 AWAY{40, 0, 40};

// SetUp makes the sound and the wallet first, then a test builds areas, lets a frame run so that
// they start, sets the balance and moves the player in. The raw pointers refer to objects made in
// the world, so a test that expects a component to vanish must hold a Ref to it instead.
class ExpansionTest : public GameTest {
protected:
    ExpansionTest() = default;
    // Lets a derived fixture choose the store before the world is used, which PaymentCommitTest
    // needs in order to count commits.
    explicit ExpansionTest(std::unique_ptr<SaveStore> store) : GameTest(std::move(store)) {}

    // A pay-in area of type T at AREA_AT with its sign, effect, sound and level counter.
    template <typename T>
    T& MakeArea(int price, const std::string& id) {
        // The component is made inside the Build callback, so its address is carried out through
        // this pointer. Fields a test sets on the returned reference are in place before the next
        // frame runs.
        T* area = nullptr;
        world.Build([&] {
            // Made once and shared by later areas of the same test, so that level() counts the
            // openings of all of them together. It starts at 1, and one completed opening makes it
            // 2.
            if (!levels) levels = &world.CreateObject("Levels").AddComponent<LevelManager>();
            GameObject& object = world.CreateObject(id);
            object.transform().SetLocalPosition(AREA_AT);
            Trigger(object);
            area = &object.AddComponent<T>();
            area->price = price;
            area->id = id;
            area->priceText = world.CreateObject("Sign").AddComponent<Text>();
            area->openFX = Item("OpenFx");
            area->sound = sound;
            area->levelManager = levels;
        });
        return *area;
    }

    void SetUp() override {
        sound = &MakeSound();
        wallet = &MakeWallet();
    }

    // Writes the balance to the wallet and to the store alike, so that they agree before a payment
    // and a later comparison shows that the payment changed both. Call it after the frame in which
    // the area starts, as the tests do.
    void Pay(int balance) {
        wallet->money = balance;
        world.store().SetInt(SaveKeys::MONEY, balance);
    }
    // Moves the player at once, with no path between the two places, and runs a single frame. That
    // one frame is what the payment tests count on: the contact and the payment fall in it, and
    // the opening is left for the next one.
    void StepTo(PlayerCarry& player, glm::vec3 at) {
        player.transform().SetPosition(at);
        Frames(1);
    }
    std::string SignOf(PayInArea& area) { return area.priceText->text; }

    SoundControl* sound = nullptr;
    MoneyManager* wallet = nullptr;
    LevelManager* levels = nullptr;
};

TEST_F(ExpansionTest, ThePriceSignCutsFourToSixDigitsToThousandsAndShowsTheRestWhole) {
    // The rows stand on both sides of each change of form: 999 is whole and 1000 becomes $1K,
    // 999999 is still $999K and 1000000 is whole again. Thousands are cut and never rounded, so
    // 1999 gives $1K and 15500 gives $15K.
    const std::pair<int, const char*> cases[] = {{0, "$0"},
                                                 {750, "$750"},
                                                 {999, "$999"},
                                                 {1000, "$1K"},
                                                 {1999, "$1K"},
                                                 {2500, "$2K"},
                                                 {9999, "$9K"},
                                                 {10000, "$10K"},
                                                 {15500, "$15K"},
                                                 {99999, "$99K"},
                                                 {250000, "$250K"},
                                                 {999999, "$999K"},
                                                 {1000000, "$1000000"},
                                                 {2500000, "$2500000"}};
    for (const auto& [price, sign] : cases) EXPECT_EQ(PayInArea::PriceSign(price), sign) << price;
}

// One balance tried against one price; pays is the expected outcome, and it also picks which
// branch of the test runs.
struct Payment {
    int price, balance;
    bool pays;
};

class PaymentTest : public ExpansionTest, public ::testing::WithParamInterface<Payment> {};

TEST_P(PaymentTest, NeedsStrictlyMoreThanThePriceAndOpensOnTheNextStep) {
    const Payment& c = GetParam();
    PlayerCarry& player = MakeCarrier(AWAY);
    ContactedToOpen& area = MakeArea<ContactedToOpen>(c.price, "Barn");
    // Opening destroys the component, after which the plain reference must not be touched. The Ref
    // turns false at that point, so the last checks ask it and no longer read the sign.
    Ref<ContactedToOpen> areaRef(area);
    Frames(1);
    Pay(c.balance);
    EXPECT_EQ(SignOf(area), PayInArea::PriceSign(c.price));

    StepTo(player, AREA_AT);
    // Ten more frames on the area show that standing there does not wear the rule down: no money
    // leaves, no key is written under the area's id and the level stays 1.
    if (!c.pays) {
        Frames(10);
        EXPECT_EQ(wallet->money, c.balance);
        EXPECT_EQ(SignOf(area), PayInArea::PriceSign(c.price));
        EXPECT_FALSE(world.store().HasKey("Barn"));
        EXPECT_EQ(levels->level(), 1);
        EXPECT_TRUE(areaRef);
        return;
    }
    // With 2501 against 2500 the first step leaves 1 in the wallet, sets the sign to $0 and stores
    // the paid mark, and the extra frame then opens the area. A price of 0 has no payment step, so
    // that area must be open already after the first step and the block is skipped.
    if (c.price > 0) {
        EXPECT_EQ(wallet->money, c.balance - c.price) << "paid in the first step";
        EXPECT_EQ(SignOf(area), "$0");
        EXPECT_EQ(world.store().GetString("Barn"), PayInArea::PaidValue("Barn"));
        EXPECT_EQ(world.store().GetInt(SaveKeys::MONEY), wallet->money);
        EXPECT_TRUE(areaRef) << "opens only in the next step";
        Frames(1);
    }
    // The store keeps two states under the area's id: PaidValue(id) for paid but not yet open, and
    // the id itself for open. A start after a restart tells them apart by this value.
    EXPECT_EQ(world.store().GetString("Barn"), "Barn");
    EXPECT_EQ(levels->level(), 2) << "one level completed";
    EXPECT_EQ(sounds().played().size(), 1u);
    EXPECT_NE(world.Find("OpenFx"), nullptr);
    EXPECT_FALSE(areaRef) << "the pay-in is gone";
    EXPECT_EQ(wallet->money, c.balance - c.price);
}

// 2501 is the smallest balance that pays for 2500, the equal balance is refused, and 1000 is
// plainly too little. The pair 0 and 0 is the exception to the strict comparison: a free area
// opens although the balance is not above the price.
INSTANTIATE_TEST_SUITE_P(Cases, PaymentTest,
                         ::testing::Values(Payment{2500, 2501, true}, Payment{2500, 2500, false},
                                           Payment{2500, 1000, false}, Payment{0, 0, true}));

// A store that commits every write on its own unless the writes are made together: a kill
// after any commit finds the file as that commit left it.
class PaymentCommitTest : public ExpansionTest {
protected:
    // Static because it is called while the base class is still waiting to be constructed, when no
    // member function of the object may be used yet.
    static SaveStore::Settings EachWriteCommits() {
        SaveStore::Settings settings;
        settings.commitEachWrite = true;
        return settings;
    }
    PaymentCommitTest() : ExpansionTest(SaveStore::OpenInMemory(EachWriteCommits())) {}
};

TEST_F(PaymentCommitTest, ThePaymentAndThePaidMarkReachTheFileInOneCommit) {
    PlayerCarry& player = MakeCarrier(AWAY);
    ContactedToOpen& area = MakeArea<ContactedToOpen>(100, "Barn");
    Frames(1);
    Pay(150);
    // Read after Pay, whose own write to the store is a commit under these settings and would
    // otherwise be counted too.
    const std::uint64_t before = world.store().CommitsTried();
    // The contact is delivered by hand instead of by a frame, so the difference in commits covers
    // the payment alone and nothing else that a frame might write. The balance goes from 150 to 50
    // and the paid mark appears, both within that single commit.
    area.OnTriggerStay(*player.GetComponent<CharacterController>());
    EXPECT_EQ(world.store().CommitsTried() - before, 1u)
        << "a kill between two commits would lose the money or the area";
    EXPECT_EQ(world.store().GetInt(SaveKeys::MONEY), 50);
    EXPECT_EQ(world.store().GetString("Barn"), PayInArea::PaidValue("Barn"));
}

TEST_F(ExpansionTest, APlayerWhoStepsOffInThePaymentStepFindsTheAreaPaidLater) {
    PlayerCarry& player = MakeCarrier(AWAY);
    NewAreaOpen& fence = MakeArea<NewAreaOpen>(100, "Fence");
    // NewAreaOpen removes its whole object on opening, where ContactedToOpen removes just its
    // component, so the Ref here is to the object.
    Ref<GameObject> fenceObject(fence.gameObject());
    Frames(1);
    Pay(150);
    StepTo(player, AREA_AT);
    // The payment was made in the step before, and the opening needs contact in a following one.
    // Leaving now separates the two: the area stays paid with 50 left in the wallet for as long as
    // the player is away.
    StepTo(player, AWAY);
    Frames(20);
    EXPECT_TRUE(fenceObject) << "not open while the player is away";
    EXPECT_EQ(SignOf(fence), "$0");
    EXPECT_EQ(wallet->money, 50);

    // Coming back must finish the opening from the paid state. A second payment would need more
    // than 100 and the wallet holds 50, so the balance check also guards against a charge that
    // goes through regardless.
    StepTo(player, AREA_AT);
    Frames(1);
    EXPECT_FALSE(fenceObject) << "the fence opens by going";
    EXPECT_EQ(wallet->money, 50) << "no second payment";
    EXPECT_EQ(levels->level(), 2);
}

TEST_F(ExpansionTest, ASavedPaymentIsKeptAndASavedOpeningOpensSilently) {
    // Both marks are stored before the areas are made, because an area takes its state from the
    // store when it starts. "Paid" holds the mark of a payment and "Open" holds its own id, the
    // mark of an opening.
    world.store().SetString("Paid", PayInArea::PaidValue("Paid"));
    world.store().SetString("Open", "Open");
    PlayerCarry& player = MakeCarrier(AWAY);
    ContactedToOpen& paid = MakeArea<ContactedToOpen>(500, "Paid");
    Ref<ContactedToOpen> paidRef(paid);
    ProduceObject& producer = MakeProducer("MilkCrateProducer", AWAY);
    producer.SetEnabled(false);
    ContactedToOpen& open = MakeArea<ContactedToOpen>(500, "Open");
    open.produceObject = producer;
    Ref<ContactedToOpen> openRef(open);
    // Built after the area: woken by hand, as a scene would wake them in order.
    Frames(1);
    EXPECT_EQ(SignOf(paid), "$0") << "paid before the restart";
    EXPECT_FALSE(openRef) << "open at once";
    EXPECT_EQ(levels->level(), 1) << "no level for an area opened before";
    EXPECT_TRUE(sounds().played().empty());
    EXPECT_EQ(world.Find("OpenFx"), nullptr);

    // An empty wallet against a price of 500 proves that the opening comes from the saved mark. A
    // single step is enough, since the payment step is already behind it; the level rises now
    // because this opening is a new one, unlike that of the other area.
    Pay(0);
    StepTo(player, AREA_AT);
    EXPECT_FALSE(paidRef) << "the paid area opens without money";
    EXPECT_EQ(levels->level(), 2);
}

TEST_F(ExpansionTest, OpeningSwitchesTheFarmAndRemovesOnlyThePayIn) {
    // The carrier stays away, so contact plays no part and the opening comes from the saved mark
    // and the call to Open.
    MakeCarrier(AWAY);
    ProducePermit& station = MakeStation("MilkCrateProducer", AWAY, 4);
    station.SetEnabled(false);
    station.producer()->SetEnabled(false);
    GameObject* shown = nullptr;
    GameObject* hidden = nullptr;
    // The two colliders start in opposite states, one on and one off, and both are in the same
    // list. Opening must leave each in the state opposite to its start, so a version that merely
    // switched the list off or on would fail one of the two checks.
    Collider* blocker = nullptr;
    Collider* working = nullptr;
    world.Build([&] {
        shown = &world.CreateObject("Machine");
        shown->SetActive(false);
        hidden = &world.CreateObject("Site");
        blocker = &world.CreateObject("Blocker").AddComponent<BoxCollider>();
        working = &world.CreateObject("Working").AddComponent<BoxCollider>();
        working->SetEnabled(false);
    });
    world.store().SetString("Barn", "Barn");
    ContactedToOpen& area = MakeArea<ContactedToOpen>(10, "Barn");
    area.openObjects = {Ref<GameObject>(shown)};
    area.closeObjects = {Ref<GameObject>(hidden)};
    area.produceObject = station.producer();
    area.producePermit = station;
    area.colliders = {Ref<Collider>(blocker), Ref<Collider>(working)};
    // Called after the lists and references are filled in, as they are what the opening works
    // through.
    area.Open();
    // The object is fetched before the frame, while the component can still be asked for it.
    // Afterwards the object must still exist and just the pay-in component be gone, because the
    // things that were opened may live on the same object.
    Ref<GameObject> object(area.gameObject());
    Frames(1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(station.enabled());
    EXPECT_TRUE(station.producer()->enabled());
    EXPECT_FALSE(blocker->enabled());
    EXPECT_TRUE(working->enabled());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<ContactedToOpen>(), nullptr);
}

// Takes a hire through its whole path: opened areas make the post's delayed check pass, the badge
// appears, the player steps in, the dialog grows, and AfterAd switches on the next worker. The
// dialog counts as closed at scale 0 and as open at scale 1; waits of 0.4 s leave time for the
// change of scale.
class HiringTest : public ExpansionTest {
protected:
    // A post for `hires` workers, each waiting for `areasEach` areas of its own.
    WorkersManager& MakePost(int hires, int areasEach) {
        // The player must exist before this is called, since the post takes a reference to its
        // object; SetUp sees to that. Workers and _setups are filled in step, so entry i of one
        // belongs to entry i of the other.
        WorkersManager* made = nullptr;
        world.Build([&] {
            GameObject& object = world.CreateObject("Post");
            object.transform().SetLocalPosition({10, 0, 0});
            Trigger(object);
            made = &object.AddComponent<WorkersManager>();
            made->infoText = world.CreateObject("Info").AddComponent<Text>();
            made->adIcon = world.CreateObject("Badge");
            made->confettiFX = Item("Confetti");
            made->sound = sound;
            made->window = world.CreateObject("Dialog");
            made->window->transform().SetLocalScale(glm::vec3(0.0f));
            made->player = player->gameObject();
            for (int i = 0; i < hires; ++i) {
                // Worker and route start switched off, so an active one in a test means that a
                // hire, or a saved hire, switched it on.
                WorkerStup stup{world.CreateObject("Worker" + std::to_string(i)),
                                world.CreateObject("Route" + std::to_string(i))};
                stup.worker->SetActive(false);
                stup.path->SetActive(false);
                made->workers.push_back(stup);
                Setups condition;
                for (int a = 0; a < areasEach; ++a) {
                    // These areas get no trigger, sign, sound or level counter. The player cannot
                    // pay for them, and the tests open them directly through OpenAreas.
                    ContactedToOpen& area =
                        world.CreateObject("Area").AddComponent<ContactedToOpen>();
                    area.id = "Area" + std::to_string(i) + std::to_string(a);
                    area.price = 1000;
                    areas.push_back(&area);
                    condition.contactedScripts.emplace_back(area);
                }
                made->_setups.push_back(condition);
            }
        });
        return *made;
    }
    // The areas lie in one flat list, hire after hire. With three for each hire, hire 0 has
    // indexes 0 to 2 and hire 1 has 3 to 5, so OpenAreas(0, 3) satisfies the first hire and leaves
    // the second waiting.
    void OpenAreas(int from, int count) {
        for (int i = from; i < from + count; ++i) areas[static_cast<std::size_t>(i)]->Open();
    }
    bool Badge(WorkersManager& post) { return post.adIcon->activeSelf(); }
    float DialogScale(WorkersManager& post) { return post.window->transform().localScale().x; }
    void SetUp() override {
        ExpansionTest::SetUp();
        player = &MakeCarrier(AWAY);
        // The dialog switches walking and turning off while it is open and on again when it
        // closes, so the carrier needs both components for the tests to read their isEnable.
        world.Build([&] {
            player->gameObject().AddComponent<PlayerMove>();
            player->gameObject().AddComponent<PlayerRotate>();
        });
    }

    PlayerCarry* player = nullptr;
    std::vector<ContactedToOpen*> areas;
};

TEST_F(HiringTest, AHireWaitsForItsThreeAreasOpensTheDialogAndHiresExactlyOne) {
    WorkersManager& post = MakePost(2, 3);
    Frames(1);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(world.store().GetInt(SaveKeys::WORKER, -1), 0) << "written at the first start";
    Seconds(0.6f);
    EXPECT_EQ(post.infoText->text, "No employee\nneeded");
    EXPECT_FALSE(Badge(post));

    OpenAreas(0, 3);
    // The two waits stand on either side of the half second: nothing at 0.4 s, the badge by 0.6 s.
    Seconds(0.4f);
    EXPECT_FALSE(Badge(post)) << "the check comes 0.5 s after the opening";
    Seconds(0.2f);
    EXPECT_TRUE(Badge(post));
    EXPECT_EQ(post.infoText->text, "");

    StepTo(*player, {10, 0, 0});
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(DialogScale(post), 1.0f);
    EXPECT_FALSE(player->GetComponent<PlayerMove>()->isEnable);
    // A refusal closes the dialog and frees the player but hires nobody. The player is still on
    // the post, so the following second checks that the dialog does not come back until the
    // trigger has been left and entered again.
    post.PlayerAction(false);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(DialogScale(post), 0.0f);
    EXPECT_TRUE(player->GetComponent<PlayerMove>()->isEnable);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(DialogScale(post), 0.0f) << "no second dialog in one stay";
    StepTo(*player, AWAY);
    StepTo(*player, {10, 0, 0});
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(DialogScale(post), 1.0f) << "stepping in again reopens it";

    // Called directly in place of a watched ad, as this fixture has no ad manager. It must save
    // the count, show the first worker with its route, close the dialog and leave the second
    // worker off, whose areas are still closed.
    post.AfterAd();
    Seconds(0.4f);
    EXPECT_EQ(world.store().GetInt(SaveKeys::WORKER), 1);
    EXPECT_TRUE(post.workers[0].worker->activeSelf());
    EXPECT_TRUE(post.workers[0].path->activeSelf());
    EXPECT_FALSE(post.workers[1].worker->activeSelf());
    EXPECT_NE(world.Find("Confetti"), nullptr);
    EXPECT_FLOAT_EQ(DialogScale(post), 0.0f);
    EXPECT_TRUE(player->GetComponent<PlayerRotate>()->isEnable);
    EXPECT_EQ(post.infoText->text, "No employee\nneeded") << "the next one waits for its areas";
}

TEST_F(HiringTest, FourOpenedAreasNeverMakeTheCountOfThree) {
    WorkersManager& post = MakePost(1, 4);
    // All four open before any frame runs, so no check can catch the count on its way through
    // three. The post compares for equality: four is not enough, and canHire stays false.
    OpenAreas(0, 4);
    Seconds(1.0f);
    EXPECT_FALSE(Badge(post));
    EXPECT_FALSE(post.canHire());
    StepTo(*player, {10, 0, 0});
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(DialogScale(post), 0.0f);
}

struct SavedHires {
    int saved;
    int shown;  // workers switched on
    const char* info;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SavedHires. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SavedHires& c, std::ostream* out) { *out << "saved " << c.saved; }

class SavedHiresTest : public HiringTest, public ::testing::WithParamInterface<SavedHires> {};

TEST_P(SavedHiresTest, TheSavedCountSwitchesOnThatManyWorkersAndAtOrBeyondThemFillsThePost) {
    const SavedHires& c = GetParam();
    // Stored before the post is made, since the post switches on its saved workers when it starts.
    world.store().SetInt(SaveKeys::WORKER, c.saved);
    WorkersManager& post = MakePost(2, 3);
    Seconds(0.6f);
    // Workers are filled from the front. A saved 7 with two workers shows both and must not reach
    // past the end of the list, and -3 shows none.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(post.workers[static_cast<std::size_t>(i)].worker->activeSelf(), i < c.shown)
            << "worker " << i;
    EXPECT_EQ(post.infoText->text, c.info);
    // No case may open the dialog, for two different reasons: with 2 or 7 nobody is left to hire,
    // and with -3 the first hire still waits for its areas.
    StepTo(*player, {10, 0, 0});
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(DialogScale(post), 0.0f);
}

// A negative count, as a damaged save may hold, hires nobody.
INSTANTIATE_TEST_SUITE_P(Counts, SavedHiresTest,
                         ::testing::Values(SavedHires{2, 2, WorkersManager::ALL_HIRED},
                                           SavedHires{7, 2, WorkersManager::ALL_HIRED},
                                           SavedHires{-3, 0, WorkersManager::NOT_NEEDED}));

// The stations in the farm scene with the ad manager started and its rewarded ad loaded.
class UpgradeTest : public HiringTest {
protected:
    // Scenes are numbered from 0 in the order they are added, so the third name in SetUp, "Farm",
    // has index 2. Changing that list means changing this number.
    static constexpr int FARM_SCENE = 2;

    void SetUp() override {
        for (const char* scene : {"Loading", "Choice", "Farm"})
            world.scenes().AddScene(scene, [](World&) {});
        // The scene is loaded and a frame run before the base SetUp, so that the wallet, the sound
        // and the player are made in the farm scene and not ahead of the load.
        world.scenes().LoadScene(FARM_SCENE);
        Frames(1);
        HiringTest::SetUp();
        world.Build([&] {
            ads =
                &world.CreateObject("Ads").AddComponent<Orvane::SDK::OrvaneSDKIronSourceManager>();
            ads->androidAppKey = "app-key-android";
            ads->bannerAdUnitIdAndroid = "banner-unit";
            ads->interstitialAdUnitIdAndroid = "inter-unit";
            ads->rewardedAdUnitIdAndroid = "reward-unit";
        });
        ads->Initialize(true);
        Seconds(2.0f);
        // The two seconds before this give the ad manager time to start and load. A fatal failure
        // in SetUp keeps the test body from running, so no test goes on without a loaded ad.
        ASSERT_TRUE(ads->IsRewardedAvailable());
    }
    // The rewarded ads shown so far, as the ad-mediation service saw them.
    std::size_t RewardedShows() {
        // Counts from the start of the test, so the tests compare with 0 and then 1 and need no
        // earlier reading.
        return Orvane::SDK::OutsideServicesSystem::Of(world)
            .sandbox()
            .journal()
            .Find("rewarded", "ShowAd")
            .size();
    }
    // A shown rewarded ad stays open this long, then rewards.
    static float AdSeconds() {
        // The duration comes from the sandbox's default settings, so the wait follows them if they
        // change. The added second leaves time for the reward and for the dialog to close.
        return static_cast<float>(Sdk::SandboxConfig{}.adMediation.rewarded.openDuration) + 1.0f;
    }

    Upgrade& MakeUpgrade(const std::string& kind) {
        Upgrade* made = nullptr;
        world.Build([&] {
            GameObject& object = world.CreateObject(kind + "Upgrade");
            object.transform().SetLocalPosition({-10, 0, 0});
            Trigger(object);
            made = &object.AddComponent<Upgrade>();
            // The kind decides what an upgrade changes: "Hay" the producer's interval, "Money" the
            // pack price. Another text, such as "Milk", has no level and leaves both stored levels
            // as they are.
            made->upgradeObjects = kind;
            made->levelText = world.CreateObject("Level").AddComponent<Text>();
            made->confettiFX = Item("Confetti");
            made->sound = sound;
            made->window = world.CreateObject("Dialog");
            made->window->transform().SetLocalScale(glm::vec3(0.0f));
            made->player = player->gameObject();
        });
        return *made;
    }

    Orvane::SDK::OrvaneSDKIronSourceManager* ads = nullptr;
};

TEST_F(UpgradeTest, AWatchedAdRaisesTheLevelAndAppliesItsUpgrade) {
    ProduceObject& hay = MakeProducer("HayProducer", AWAY);
    Upgrade& hayStation = MakeUpgrade("Hay");
    Upgrade& moneyStation = MakeUpgrade("Money");
    Upgrade& other = MakeUpgrade("Milk");
    Frames(1);
    EXPECT_EQ(hayStation.levelText->text, "Level 1");
    EXPECT_EQ(moneyStation.levelText->text, "Level 1");
    EXPECT_EQ(other.levelText->text, "") << "no level for another kind";
    EXPECT_EQ(world.store().GetInt(SaveKeys::HAY_LEVEL), 1);
    EXPECT_EQ(world.store().GetInt(SaveKeys::INCREASE_LEVEL), 1);

    // Skips the dialog and the ad to test the upgrade alone. One hay upgrade must reach the
    // running producer and the store with the same interval, 0.9 s, or the gain would be lost on a
    // restart.
    hayStation.AfterAd();
    Seconds(0.4f);
    EXPECT_EQ(hayStation.levelText->text, "Level 2");
    EXPECT_EQ(world.store().GetInt(SaveKeys::HAY_LEVEL), 2);
    EXPECT_NEAR(hay.timeToSpawn[0], 0.9f, 1e-6f);
    EXPECT_NEAR(world.store().GetFloat(SaveKeys::HAY_SPEED), 0.9f, 1e-6f);
    EXPECT_NE(world.Find("Confetti"), nullptr);
    EXPECT_EQ(sounds().played().size(), 1u);

    moneyStation.AfterAd();
    EXPECT_EQ(moneyStation.levelText->text, "Level 2");
    EXPECT_EQ(wallet->packPrice, 2);
    EXPECT_EQ(world.store().GetInt(SaveKeys::PACK_PRICE), 2);

    other.AfterAd();
    EXPECT_EQ(other.levelText->text, "") << "another kind only celebrates";
    EXPECT_EQ(world.store().GetInt(SaveKeys::HAY_LEVEL), 2);
}

// The hay pad's "Next" line tells the truth at the interval's floor: nothing more to gain.
TEST_F(UpgradeTest, TheHayPadSaysSoOnceHayGrowsAsFastAsUpgradesMakeIt) {
    // Saved before the producer and the pad exist, so they start from it. The first upgrade takes
    // 0.25 s down to 0.15 s, which can still be shortened, and the second reaches the floor and
    // changes the line.
    world.store().SetFloat(SaveKeys::HAY_SPEED, 0.25f);
    MakeProducer("HayProducer", AWAY);
    // Each call makes a new pad with the original line and gives it a frame to start. The second
    // call therefore acts as a restart: the pad has to find the floor by itself, without an
    // upgrade of its own.
    auto padWithNextLine = [&] {
        Upgrade& station = MakeUpgrade("Hay");
        station.nextText = world.CreateObject("Next").AddComponent<Text>();
        station.nextText->text = "Next: hay 0.1 s faster";
        Frames(1);
        return Ref<Upgrade>(station);
    };
    Ref<Upgrade> station = padWithNextLine();
    EXPECT_EQ(station->nextText->text, "Next: hay 0.1 s faster");
    station->AfterAd();
    EXPECT_EQ(station->nextText->text, "Next: hay 0.1 s faster") << "0.15 s still shortens";
    station->AfterAd();
    EXPECT_EQ(station->nextText->text, "Hay at its fastest");
    EXPECT_EQ(padWithNextLine()->nextText->text, "Hay at its fastest") << "after a restart too";
}

TEST_F(UpgradeTest, TheDialogOpensOncePerStayANoChangesNothingAndAWatchedAdUpgradesAndClosesIt) {
    Upgrade& station = MakeUpgrade("Money");
    Frames(1);
    StepTo(*player, {-10, 0, 0});
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(station.window->transform().localScale().x, 1.0f);
    EXPECT_FALSE(player->GetComponent<PlayerMove>()->isEnable);
    EXPECT_FALSE(player->GetComponent<PlayerRotate>()->isEnable);
    station.PlayerAction(false);
    // Waits as long as a whole ad would take, so that one started by mistake would have been shown
    // and rewarded by now and would fail the checks on the count and the level.
    Seconds(AdSeconds());
    EXPECT_EQ(RewardedShows(), 0u) << "a No plays no ad";
    EXPECT_FLOAT_EQ(station.window->transform().localScale().x, 0.0f);
    EXPECT_TRUE(player->GetComponent<PlayerMove>()->isEnable);
    EXPECT_EQ(station.levelText->text, "Level 1");
    StepTo(*player, AWAY);
    StepTo(*player, {-10, 0, 0});
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(station.window->transform().localScale().x, 1.0f);

    // Here the upgrade goes the full way, through the ad service and its reward, where the other
    // tests call AfterAd themselves. The player has to be free again afterwards, since a dialog
    // left open would keep both components switched off.
    station.PlayerAction(true);
    Seconds(AdSeconds());
    EXPECT_EQ(RewardedShows(), 1u);
    EXPECT_EQ(station.levelText->text, "Level 2");
    EXPECT_FLOAT_EQ(station.window->transform().localScale().x, 0.0f) << "closed after the ad";
    EXPECT_TRUE(player->GetComponent<PlayerMove>()->isEnable);
    EXPECT_TRUE(player->GetComponent<PlayerRotate>()->isEnable);
}

}  // namespace
