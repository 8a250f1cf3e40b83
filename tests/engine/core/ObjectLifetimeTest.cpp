// References, routines and scene loads as objects come and go.
//
// [SECTION] index
// - References and destruction
// - Routines and their clocks
// - Scene loads, survivors and services
// - What dying objects gain in their last callbacks
// - Routines that end with their object or the world
// - Failing builders and scene loads
// - Several worlds
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/log/Log.h"
#include "tests/engine/core/Probe.h"

using ::testing::ElementsAre;

namespace {

// Five frames make 0.1 s, the length of the waits and delays in the tests below.
constexpr float FRAME = 0.02f;

class LifetimeTest : public ::testing::Test {
protected:
    LifetimeTest() { Log::SetConsole(false); }
    Record record;  // outlives the world, whose end the probes still record
    World world;
};

TEST_F(LifetimeTest, ARefReadsAbsentAfterTheFrameOfADestroyAndAfterSlotReuse) {
    Probe& probe = MakeProbe(world, "A", record);
    Ref<GameObject> object(probe.gameObject());
    Ref<Probe> component(probe);
    world.Destroy(probe.gameObject());
    EXPECT_TRUE(object) << "still there until the end of the frame";
    EXPECT_TRUE(component);
    world.Step(FRAME);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);

    // The freed slots are taken by new objects; the old references stay absent.
    for (int i = 0; i < 4; ++i) MakeProbe(world, "B" + std::to_string(i), record);
    // A reference has to tell its old object from a newcomer in the same slot; going by the slot
    // alone, it would now point at one of the "B" objects.
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(Ref<GameObject>().get(), nullptr);
}

TEST_F(LifetimeTest, DestroyingAParentTakesItsChildrenAndADelayWaits) {
    GameObject& parent = world.CreateObject("Parent");
    GameObject& child = world.CreateObject("Child", &parent.transform());
    Ref<GameObject> childRef(child);
    GameObject& later = world.CreateObject("Later");
    Ref<GameObject> laterRef(later);
    // A disabled component hears the end too, so that it can let go of what it listens to.
    world.Build([&] {
        Probe& off = child.AddComponent<Probe>();
        off.record = &record;
        off.SetEnabled(false);
    });
    world.Destroy(parent);
    // The delay counts game time: one frame and three more make 0.08 s, and the fifth frame
    // reaches 0.1 s.
    world.Destroy(later, 0.1f);
    world.Step(FRAME);
    EXPECT_FALSE(childRef);
    // The probe was switched off before it woke, so it hears no OnEnable and no OnDisable, only
    // the first and the last callback.
    EXPECT_THAT(record, ElementsAre("Child.Awake", "Child.OnDestroy"));
    EXPECT_TRUE(laterRef);
    for (int i = 0; i < 3; ++i) world.Step(FRAME);
    EXPECT_TRUE(laterRef) << "0.08 s have passed";
    world.Step(FRAME);
    EXPECT_FALSE(laterRef) << "0.1 s have passed";
}

// Counts how many waits of 0.1 s are over. The loop has no end of its own, so the count stops only
// when the routine is ended from outside, which is what the tests look for.
class Ticker : public Probe {
public:
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    Routine Tick() {
        for (;;) {
            co_await Wait{0.1f};
            ++ticks;
        }
    }
};

TEST_F(LifetimeTest, RoutinesWaitGameTimeAndEndWithTheirObject) {
    Ticker* destroyed = nullptr;
    Ticker* deactivated = nullptr;
    Ticker* disabled = nullptr;
    world.Build([&] {
        destroyed = &world.CreateObject("Destroyed").AddComponent<Ticker>();
        deactivated = &world.CreateObject("Deactivated").AddComponent<Ticker>();
        disabled = &world.CreateObject("Disabled").AddComponent<Ticker>();
    });
    for (int i = 0; i < 11; ++i) world.Step(FRAME);  // 0.22 s: two waits over
    // The third wait would end at 0.3 s, so the 0.02 s beyond the second leave room for rounding
    // without another tick.
    EXPECT_EQ(destroyed->ticks, 2);

    world.Destroy(destroyed->gameObject());
    deactivated->gameObject().SetActive(false);
    disabled->SetEnabled(false);
    for (int i = 0; i < 10; ++i) world.Step(FRAME);
    // The destroyed ticker is not read again, since its pointer is no longer valid. The disabled
    // one has gone through another 0.2 s, two more waits.
    EXPECT_EQ(deactivated->ticks, 2);
    EXPECT_EQ(disabled->ticks, 4) << "disabling the component alone keeps its routines";

    // Start runs once in a component's life, so showing the object again does not start the
    // routine anew.
    deactivated->gameObject().SetActive(true);  // a routine does not come back by itself
    for (int i = 0; i < 10; ++i) world.Step(FRAME);
    EXPECT_EQ(deactivated->ticks, 2);
}

// Waits 0.1 s of game time or of unscaled time, from the moment it is asked to.
class Waiter : public Component {
public:
    bool realtime = false;
    // Stays -1 until the wait is over, which the test's loop uses as its sign to go on stepping.
    int framesWaited = -1;
    // Called by the test and not from Start, so that the clock is chosen first and the wait begins
    // between two frames.
    void Begin() { StartRoutine(Run()); }
    Routine Run() {
        long from = world().time().frameCount;
        if (realtime)
            co_await WaitRealtime{0.1f};
        else
            co_await Wait{0.1f};
        framesWaited = static_cast<int>(world().time().frameCount - from);
    }
};

TEST_F(LifetimeTest, EachWaitTakesItsDeadlineFromItsOwnClock) {
    // After ten frames at half speed game time is 0.1 s behind unscaled time.
    world.time().timeScale = 0.5f;
    // Game time is now 0.1 s and unscaled time 0.2 s. With equal clocks, a deadline taken from the
    // wrong one would go unnoticed.
    for (int i = 0; i < 10; ++i) world.Step(FRAME);
    struct Case {
        bool realtime;
        float timeScale;
        int frames;  // frames until the wait is over
    };
    // At half speed a frame adds 0.01 s of game time, so 0.1 s takes 10 frames; unscaled time
    // takes 5 at whatever scale. With the clocks mixed up, the first wait would aim 0.2 s ahead
    // and take 20 frames, and the second would find its deadline already reached.
    for (Case c : {Case{false, 0.5f, 10}, Case{true, 0.5f, 5}, Case{true, 0.0f, 5}}) {
        SCOPED_TRACE(std::string(c.realtime ? "realtime" : "game time") + " at scale " +
                     std::to_string(c.timeScale));
        world.time().timeScale = c.timeScale;
        Waiter& waiter = world.CreateObject("Waiter").AddComponent<Waiter>();
        waiter.realtime = c.realtime;
        waiter.Begin();
        // The limit of 30 frames lets a wait that never ends fail with -1 instead of hanging the
        // test.
        for (int i = 0; i < 30 && waiter.framesWaited < 0; ++i) world.Step(FRAME);
        EXPECT_EQ(waiter.framesWaited, c.frames);
    }
}

class FailingRoutine : public Component {
public:
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        // The wait moves the failure out of Start: the exception is thrown when the world resumes
        // the routine, where no caller of the component could catch it.
        co_await NextFrame{};
        throw std::runtime_error("spilled hay");
    }
};

TEST_F(LifetimeTest, AFailingRoutineIsLogged) {
    Log::Capture capture;
    world.CreateObject("Barn").AddComponent<FailingRoutine>();
    // The first frame runs Start and brings the routine to its wait; the second resumes it into
    // the exception, which must not leave Step.
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_TRUE(capture.Contains("a routine of FailingRoutine on 'Barn' failed: spilled hay"));
}

class SceneTest : public LifetimeTest {
protected:
    SceneTest() {
        // The order of adding gives the build index: "First" is 0 and "Second" is 1. The builders
        // count their runs, so a test can tell a load that happened from one that was only asked
        // for.
        world.scenes().AddScene("First", [this](World& w) {
            ++builds["First"];
            MakeProbe(w, "FirstObject", record);
            // Marking a child keeps its whole tree.
            GameObject& keeper = w.CreateObject("Keeper");
            w.DontDestroyOnLoad(w.CreateObject("KeeperChild", &keeper.transform()));
        });
        world.scenes().AddScene("Second", [this](World& w) {
            ++builds["Second"];
            MakeProbe(w, "SecondObject", record);
        });
        // Looks for the new scene's object at the moment of the announcement, which shows that the
        // scene is built before its listeners hear of it.
        world.scenes().sceneLoaded.AddListener([this](int index, const std::string& name) {
            loaded.push_back(std::to_string(index) + " " + name +
                             (world.Find("SecondObject") ? " with SecondObject" : ""));
        });
    }
    std::map<std::string, int> builds;
    std::vector<std::string> loaded;
};

TEST_F(SceneTest, ALoadKeepsSurvivorsAndAnnouncesTheNewScene) {
    world.scenes().LoadScene(0);
    world.Step(FRAME);
    EXPECT_EQ(world.scenes().activeSceneIndex(), 0);
    EXPECT_EQ(world.scenes().activeSceneName(), "First");

    world.scenes().LoadScene("Second");
    EXPECT_EQ(world.scenes().activeSceneIndex(), 0) << "a load waits for the next frame";
    world.Step(FRAME);
    EXPECT_EQ(world.scenes().activeSceneName(), "Second");
    // The old scene's object goes within the same frame that builds the new scene, while the
    // marked child and its unmarked parent both stay.
    EXPECT_EQ(world.Find("FirstObject"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("KeeperChild"), nullptr);
    EXPECT_THAT(loaded, ElementsAre("0 First", "1 Second with SecondObject"));
    EXPECT_THAT(record, testing::Contains("FirstObject.OnDestroy"));
}

TEST_F(SceneTest, RequestsInOneFrameMakeOneLoadOfTheLastOne) {
    world.scenes().LoadScene(1);
    world.scenes().LoadScene(1);
    world.scenes().LoadScene("Second");
    world.Step(FRAME);
    // The second frame would show a request left over from the first.
    world.Step(FRAME);
    EXPECT_EQ(builds["Second"], 1);
    EXPECT_EQ(loaded.size(), 1u);

    world.scenes().LoadScene("Second");
    world.scenes().LoadScene(0);
    world.Step(FRAME);
    // A replaced request leaves no trace: the builder of "Second" is not run and then thrown away,
    // it is not run at all.
    EXPECT_EQ(builds["Second"], 1);
    EXPECT_EQ(builds["First"], 1);
    EXPECT_EQ(world.scenes().activeSceneName(), "First");

    world.scenes().LoadScene(0);
    world.scenes().LoadScene("Second");
    world.Step(FRAME);
    EXPECT_EQ(builds["First"], 1);
    EXPECT_EQ(builds["Second"], 2);
}

TEST_F(SceneTest, AnUnknownSceneIsAnErrorAndNothingLoads) {
    Log::Capture capture;
    world.scenes().LoadScene(7);
    world.scenes().LoadScene("Moon");
    // Neither an unknown index nor an unknown name leaves a request behind, so the next frame has
    // nothing to load.
    world.Step(FRAME);
    EXPECT_TRUE(capture.Contains("Scene with build index 7 is not in the build list (2 scenes)"));
    EXPECT_TRUE(capture.Contains("Scene 'Moon' is not in the build list"));
    EXPECT_TRUE(loaded.empty());
}

// Claims the single place for its type on waking. The first to wake holds it, and the object of a
// later one is removed.
class Service : public Component, public SingleInstance<Service> {
public:
    void Awake() override { ClaimInstance(*this); }
};

TEST_F(SceneTest, AServiceKeepsOneLiveInstance) {
    Service& first = world.CreateObject("Service").AddComponent<Service>();
    Service& copy = world.CreateObject("Service copy").AddComponent<Service>();
    Ref<GameObject> copyObject(copy.gameObject());
    // The test never marks the service to survive a load, so claiming the instance must do that
    // too.
    world.scenes().LoadScene(1);
    world.Step(FRAME);
    EXPECT_EQ(Service::Instance(), &first);
    EXPECT_FALSE(copyObject);
    EXPECT_NE(world.Find("Service"), nullptr) << "the instance survives the load";
}

TEST_F(LifetimeTest, FindingTheFirstActiveObjectOfAType) {
    // The hidden probe is made first, so a search that ignored the active state would return it.
    Probe& hidden = MakeProbe(world, "Hidden", record);
    hidden.gameObject().SetActive(false);
    Probe& shown = MakeProbe(world, "Shown", record);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &shown);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
    // A Ticker is a Probe but not the other way round: with only plain probes in the world the
    // search gives null.
    EXPECT_EQ(world.FindObjectOfType<Ticker>(), nullptr);
}

}  // namespace

namespace {

// Gives its dying object a new child, a new component and an adopted object, as a callback
// that drops something or tidies up might.
class LeavesSomethingBehind : public Probe {
public:
    std::string leaveIn;  // "OnDisable" or "OnDestroy"
    GameObject* adopt = nullptr;
    // Points to a reference held by the test, because this component is gone by the time the test
    // looks.
    Ref<GameObject>* left = nullptr;
    void OnDisable() override {
        // The base callback records its line first, so the record is complete before the object
        // gains anything.
        Probe::OnDisable();
        if (leaveIn == "OnDisable") Leave();
    }
    void OnDestroy() override {
        Probe::OnDestroy();
        if (leaveIn == "OnDestroy") Leave();
    }
    void Leave() {
        *left = world().CreateObject("Spark", &transform());
        // The adopted object lived outside the dying tree until now. A list of the tree made
        // before the callbacks ran would miss it, so the end has to take in what joins during
        // them.
        adopt->transform().SetParent(&transform());
        gameObject().AddComponent<Probe>().record = record;
    }
};

TEST_F(LifetimeTest, WhatADyingObjectGainsInItsLastCallbacksGoesWithIt) {
    for (std::string leaveIn : {"OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(leaveIn);
        // The passes share one record, and lines of the first would be counted in the second.
        record.clear();
        Ref<GameObject> spark;
        GameObject& adopted = world.CreateObject("Adopted");
        Ref<GameObject> adoptedRef(adopted);
        world.Build([&] {
            auto& barn = world.CreateObject("Barn").AddComponent<LeavesSomethingBehind>();
            barn.record = &record;
            barn.leaveIn = leaveIn;
            barn.adopt = &adopted;
            barn.left = &spark;
        });
        world.Destroy(*world.Find("Barn"));
        world.Step(FRAME);
        EXPECT_FALSE(spark);
        EXPECT_FALSE(adoptedRef);
        // The world holds no other objects, so the count also finds leftovers that no reference
        // here points to.
        EXPECT_EQ(world.objectCount(), 0);
        EXPECT_EQ(std::count(record.begin(), record.end(), "Barn.OnDestroy"), 2)
            << "the component added last hears its end too";
    }
}

// Drops a crate under its parent when it goes, as a crop might when its field is cleared.
class DropsUnderItsParent : public Component {
public:
    void OnDestroy() override {
        // Without a parent nothing is dropped. With one, the new crate joins an object that may
        // itself be on its way out.
        if (Transform* parent = transform().parent()) world().CreateObject("Crate", parent);
    }
};

TEST_F(SceneTest, ADropUnderALeavingParentLeavesWithIt) {
    world.scenes().AddScene("Field", [](World& w) {
        GameObject& field = w.CreateObject("Field");
        w.CreateObject("Crop", &field.transform()).AddComponent<DropsUnderItsParent>();
    });
    world.scenes().LoadScene("Field");
    world.Step(FRAME);
    world.scenes().LoadScene("Second");
    world.Step(FRAME);
    // The field is leaving as its crop drops the crate. A crate missed by the unloading would turn
    // up as a stray in "Second".
    EXPECT_EQ(world.Find("Crate"), nullptr);
}

}  // namespace

namespace {

// Raises a flag when the frame of its routine is freed.
struct FreedFlag {
    bool* freed;
    ~FreedFlag() { *freed = true; }
};

// Starts a fade-out when it is switched off, as a lamp might.
class FadesOnDisable : public Component {
public:
    bool* freed = nullptr;
    void OnDisable() override { StartRoutine(Fade(freed)); }
    // Static, with the pointer passed in: a coroutine copies its parameters into its own frame, so
    // the routine does not depend on the component that started it.
    static Routine Fade(bool* freed) {
        // A local of the routine lives in its frame, and the loop below never ends, so the flag is
        // raised only when the frame itself is destroyed.
        FreedFlag flag{freed};
        for (;;) co_await NextFrame{};
    }
};

TEST_F(LifetimeTest, ARoutineStartedAsTheWorldEndsIsFreedWithIt) {
    bool freed = false;
    {
        // The inner scope ends this world before the check, while the flag it writes to is still
        // alive.
        World ending;
        ending.CreateObject("Lamp").AddComponent<FadesOnDisable>().freed = &freed;
    }
    // Two things must hold: the routine started during the world's end has run far enough to hold
    // its flag, and its frame was then destroyed. Either one missing leaves the value false.
    EXPECT_TRUE(freed);
}

}  // namespace

namespace {

// Counts frames in a routine; hides and shows its object within one Update when asked.
class Blinker : public Component {
public:
    int ticks = 0;
    bool blink = false;
    void Start() override { StartRoutine(Count()); }
    void Update() override {
        if (!blink) return;
        // Cleared before the object is switched, so one request makes one blink.
        blink = false;
        // When Update returns, the object is active again. A world that compared the state once a
        // frame would see no change, so the routine has to be ended at the moment of hiding.
        gameObject().SetActive(false);
        gameObject().SetActive(true);
    }
    Routine Count() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};

TEST_F(LifetimeTest, ARoutineEndsWhenItsObjectIsHiddenAndShownWithinAFrame) {
    Blinker& blinker = world.CreateObject("Beacon").AddComponent<Blinker>();
    world.Step(FRAME);
    world.Step(FRAME);
    // The first frame starts the routine and the second passes its first wait, hence 1.
    ASSERT_EQ(blinker.ticks, 1);
    blinker.blink = true;
    world.Step(FRAME);
    world.Step(FRAME);
    // Still 1, so the blink came before the routine's turn in that frame, and the routine did not
    // return in the next.
    EXPECT_EQ(blinker.ticks, 1);
}

}  // namespace

namespace {

// Calls StopAllRoutines from inside its own routine, before or after its first wait.
class StopsItself : public Component {
public:
    bool beforeFirstWait = true;
    // Counts only passes that come after the stop, so a stopped routine leaves it at 0.
    int laterParts = 0;
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        // The call returns into the very routine it stops. Its frame must therefore stay alive
        // until the next wait, and must not be resumed from there.
        if (beforeFirstWait) StopAllRoutines();
        co_await NextFrame{};
        if (!beforeFirstWait) StopAllRoutines();
        for (;;) {
            co_await NextFrame{};
            ++laterParts;
        }
    }
};

TEST_F(LifetimeTest, StopAllRoutinesFromInsideARoutineStopsIt) {
    for (bool beforeFirstWait : {true, false}) {
        SCOPED_TRACE(beforeFirstWait ? "before its first wait" : "after its first wait");
        StopsItself* stopper = nullptr;
        world.Build([&] {
            stopper = &world.CreateObject("Stopper").AddComponent<StopsItself>();
            stopper->beforeFirstWait = beforeFirstWait;
        });
        for (int i = 0; i < 5; ++i) world.Step(FRAME);
        // A routine that went on would read 3: one frame starts it, one passes the first wait, and
        // the other three count.
        EXPECT_EQ(stopper->laterParts, 0);
    }
}

}  // namespace

namespace {

// A failing load is not rolled back. The object made before the exception stays, wakes, and goes
// through a full first frame within the same Step.
TEST_F(SceneTest, WhatAFailingBuilderMadeWakesAtOnce) {
    Log::Capture capture;
    world.scenes().AddScene("Broken", [this](World& w) {
        // The record is set inside the builder, before the object wakes; otherwise Awake would be
        // missing from the list.
        w.CreateObject("Made").AddComponent<Probe>().record = &record;
        throw std::runtime_error("no field layout");
    });
    world.scenes().LoadScene("Broken");
    world.Step(FRAME);
    EXPECT_TRUE(capture.Contains("Loading scene 'Broken' failed: no field layout"));
    EXPECT_THAT(record, ElementsAre("Made.Awake", "Made.OnEnable", "Made.Start", "Made.FixedUpdate",
                                    "Made.Update"));
}

}  // namespace

namespace {

TEST_F(LifetimeTest, AFailingSceneLoadIsOneErrorLineAndTheFrameGoesOn) {
    struct Case {
        bool builderFails;
        std::string line;
    };
    for (const Case& c :
         {Case{true, "Loading scene 'Shaky' failed: unknown failure"},
          Case{false, "A listener of the loading of scene 'Shaky' failed: no banner"}}) {
        SCOPED_TRACE(c.line);
        Log::Capture capture;
        World shaky;
        shaky.scenes().AddScene("Shaky", [&](World&) {
            // An int is not a std::exception and has no message, so the load needs a handler for
            // everything else, which writes "unknown failure".
            if (c.builderFails) throw 3;
        });
        // This listener fails in both cases, yet the first expects a single error line: after a
        // failed builder the scene is not announced, or a second line naming 'Shaky' would follow.
        shaky.scenes().sceneLoaded.AddListener(
            [&](int, const std::string&) { throw std::runtime_error("no banner"); });
        shaky.scenes().LoadScene(0);
        EXPECT_NO_THROW(shaky.Step(FRAME));
        EXPECT_EQ(capture.Matching("Shaky").size(), 1u);
        EXPECT_TRUE(capture.Contains(c.line));
    }
}

}  // namespace

namespace {

TEST(WorldsTest, TheNewestLiveWorldStaysCurrentWhenAnOlderOneEndsFirst) {
    auto older = std::make_unique<World>();
    auto newer = std::make_unique<World>();
    // Ending a world that is not the current one must leave the current one in place.
    older.reset();
    EXPECT_EQ(World::CurrentOrNull(), newer.get());
    Ref<GameObject> well(newer->CreateObject("Well"));
    EXPECT_TRUE(well);
    newer.reset();
    // With the last world gone there is no current one, which this call reports as null.
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

// Notes, as it goes, whether it still reaches its partner and which world it is in.
class Partner : public Component {
public:
    Ref<GameObject> partner;
    // Held by the test, since the notes are read after the component and its world are gone.
    std::vector<std::string>* seen = nullptr;
    void OnDestroy() override {
        seen->push_back(partner ? "partner" : "no partner");
        seen->push_back(&World::Current() == &world() ? "own world" : "other world");
    }
};

TEST(WorldsTest, AnOlderWorldEndingAfterANewerOneStartedStillSeesItsOwnObjects) {
    std::vector<std::string> seen;
    auto older = std::make_unique<World>();
    Partner& barn = older->CreateObject("Barn").AddComponent<Partner>();
    // The reference is made while the older world is the current one, but it is read in OnDestroy,
    // after the newer world has taken that place.
    barn.partner = Ref<GameObject>(older->CreateObject("Silo"));
    barn.seen = &seen;
    auto newer = std::make_unique<World>();  // a restart makes the new world first
    older.reset();
    // For its last callbacks the ending world has to be the current one again; otherwise the
    // partner would be looked up among the newer world's objects.
    EXPECT_THAT(seen, ElementsAre("partner", "own world"));
    // Once the older world has ended, the newer one is current again.
    EXPECT_EQ(World::CurrentOrNull(), newer.get());
}

}  // namespace
