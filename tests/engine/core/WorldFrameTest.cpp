// The frame order and the lifecycle of components, as a probe records them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/FrameSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "tests/engine/core/Probe.h"

using ::testing::ElementsAre;

namespace {

constexpr float FRAME = 0.02f;  // exactly one physics step per frame

// Writes a line into the record whenever its phase runs.
class PhaseMarker : public FrameSystem {
public:
    PhaseMarker(Record& record, std::string text) : record_(record), text_(std::move(text)) {}
    void Run(World&) override { record_.push_back(text_); }

private:
    Record& record_;
    std::string text_;
};

class RoutineProbe : public Probe {
public:
    void Start() override {
        Probe::Start();
        StartRoutine(Tick());
    }
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            Note("Routine");
        }
    }
};

// A routine that sleeps long, holding a note that tells when the routine's frame ends.
class SleeperProbe : public Probe {
public:
    bool ended = false;

    void Start() override {
        Probe::Start();
        StartRoutine(Sleep());
    }
    Routine Sleep() {
        struct EndNote {
            bool& ended;
            ~EndNote() { ended = true; }
        } note{ended};
        co_await Wait{100.0f};
    }
};

class FrameTest : public ::testing::Test {
protected:
    FrameTest() { Log::SetConsole(false); }
    // The callbacks one object received, in order.
    std::vector<std::string> Of(const std::string& name) const {
        std::vector<std::string> callbacks;
        for (const std::string& line : record)
            if (line.rfind(name + ".", 0) == 0) callbacks.push_back(line.substr(name.size() + 1));
        return callbacks;
    }
    Record record;  // outlives the world, whose end the probes still record
    World world;
};

TEST_F(FrameTest, OneFrameRunsItsStepsInOrder) {
    world.AddSystem<PhaseMarker>(FramePhase::PhysicsStep, record, "Triggers");
    world.AddSystem<PhaseMarker>(FramePhase::Tweens, record, "Tweens");
    world.AddSystem<PhaseMarker>(FramePhase::Navigation, record, "Navigation");
    world.scenes().AddScene("Only", [this](World& w) {
        auto& probe = w.CreateObject("A").AddComponent<RoutineProbe>();
        probe.record = &record;
    });
    world.scenes().sceneLoaded.AddListener(
        [this](int, const std::string& name) { record.push_back("Loaded " + name); });
    world.scenes().LoadScene(0);

    world.Step(FRAME);
    world.Step(FRAME);
    world.Destroy(*world.Find("A"));
    world.Step(FRAME);

    EXPECT_THAT(
        record,
        ElementsAre("A.Awake", "A.OnEnable", "Loaded Only", "A.Start", "A.FixedUpdate", "Triggers",
                    "A.Update", "Tweens", "Navigation", "A.FixedUpdate", "Triggers", "A.Update",
                    "A.Routine", "Tweens", "Navigation", "A.FixedUpdate", "Triggers", "A.Update",
                    "A.Routine", "Tweens", "Navigation", "A.OnDisable", "A.OnDestroy"));
}

// A stopped routine ends (its locals go) in the frame that finds it stopped, however long it
// still had to sleep.
TEST_F(FrameTest, AStoppedRoutineEndsInTheFrameThatStopsIt) {
    const std::vector<std::pair<const char*, void (*)(SleeperProbe&)>> stops = {
        {"StopAllRoutines", [](SleeperProbe& probe) { probe.StopAllRoutines(); }},
        {"deactivated", [](SleeperProbe& probe) { probe.gameObject().SetActive(false); }},
    };
    for (const auto& [name, stop] : stops) {
        SleeperProbe* probe = nullptr;
        world.Build([&] { probe = &world.CreateObject("A").AddComponent<SleeperProbe>(); });
        world.Step(FRAME);
        world.Step(FRAME);
        EXPECT_FALSE(probe->ended) << name;
        stop(*probe);
        world.Step(FRAME);
        EXPECT_TRUE(probe->ended) << name;
        world.Destroy(probe->gameObject());
        world.Step(FRAME);
    }
}

// Notes its own role with every per-frame callback, so that two components of one object can
// be told apart.
template <char Role>
class RoleProbe : public Probe {
public:
    void FixedUpdate() override { Note(std::string("Fixed") + Role); }
    void Update() override { Note(std::string("Update") + Role); }
};
using Facing = RoleProbe<'F'>;
using Walking = RoleProbe<'W'>;

TEST_F(FrameTest, PerFrameCallbacksFollowTheOrderTheComponentsWereAdded) {
    // Facing is the first type used, yet the walking of "New" runs before its facing.
    world.Build([&] {
        world.CreateObject("Old").AddComponent<Facing>().record = &record;
        GameObject& young = world.CreateObject("New");
        young.AddComponent<Walking>().record = &record;
        young.AddComponent<Facing>().record = &record;
    });
    world.Step(FRAME);
    // Added last, to the oldest object: it comes after every component made before it.
    world.Build([&] { world.Find("Old")->AddComponent<Walking>().record = &record; });
    world.Step(FRAME);
    record.clear();
    world.Step(FRAME);
    EXPECT_THAT(record, ElementsAre("Old.FixedF", "New.FixedW", "New.FixedF", "Old.FixedW",
                                    "Old.UpdateF", "New.UpdateW", "New.UpdateF", "Old.UpdateW"));
}

TEST_F(FrameTest, TheOrderHoldsWhileObjectsLeaveInTurns) {
    auto name = [](int i) { return "P" + std::to_string(i); };
    for (int i = 0; i < 8; ++i) MakeProbe(world, name(i), record);
    world.Step(FRAME);
    auto updates = [&] {
        record.clear();
        world.Step(FRAME);
        std::vector<std::string> updated;
        for (const std::string& line : record)
            if (line.ends_with(".Update")) updated.push_back(line.substr(0, line.find('.')));
        return updated;
    };
    // Three leave (gaps in the lists), then two more (the lists close up), then some are added.
    for (int i : {0, 2, 5}) world.Destroy(*world.Find(name(i)));
    EXPECT_THAT(updates(), ElementsAre("P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"));
    EXPECT_THAT(updates(), ElementsAre("P1", "P3", "P4", "P6", "P7"));
    for (int i : {1, 6}) world.Destroy(*world.Find(name(i)));
    updates();
    for (int i = 8; i < 12; ++i) MakeProbe(world, name(i), record);
    updates();  // starts
    EXPECT_THAT(updates(), ElementsAre("P3", "P4", "P7", "P8", "P9", "P10", "P11"));
    EXPECT_EQ(world.objectCount(), 7);
    world.Destroy(*world.Find(name(4)));
    updates();
    EXPECT_THAT(updates(), ElementsAre("P3", "P7", "P8", "P9", "P10", "P11"));
    EXPECT_EQ(world.Find(name(9))->name, "P9");
}

TEST_F(FrameTest, PhysicsStepsFollowGameTime) {
    auto& probe = MakeProbe(world, "A", record);
    world.Step(FRAME);  // starts
    record.clear();
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(std::count(record.begin(), record.end(), "A.FixedUpdate"), 50);
    EXPECT_EQ(std::count(record.begin(), record.end(), "A.Update"), 60);

    // A long frame (a hitch, the app back from the background) counts as the maximum frame
    // time: a third of a second, 16 steps.
    record.clear();
    double before = world.time().time;
    world.Step(5.0f);
    EXPECT_EQ(std::count(record.begin(), record.end(), "A.FixedUpdate"), 16);
    EXPECT_NEAR(world.time().time - before, 1.0 / 3.0, 1e-6);

    record.clear();
    world.time().timeScale = 0.0f;
    world.Step(FRAME);
    EXPECT_THAT(record, ElementsAre("A.Update"));
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, FRAME);
    (void)probe;
}

class Spawner : public Probe {
public:
    bool spawned = false;
    void Update() override {
        Probe::Update();
        if (spawned) return;
        spawned = true;
        MakeProbe(world(), "Child", *record);
    }
};

TEST_F(FrameTest, StartComesBeforeTheFirstUpdateAndNotEarlier) {
    world.Build([&] { world.CreateObject("Spawner").AddComponent<Spawner>().record = &record; });
    Probe& late = MakeProbe(world, "Late", record);
    late.SetEnabled(false);
    Probe* inactive = nullptr;
    world.Build([&] {
        GameObject& object = world.CreateObject("Inactive");
        object.SetActive(false);
        inactive = &object.AddComponent<Probe>();
        inactive->record = &record;
    });
    world.Step(FRAME);
    EXPECT_THAT(Of("Spawner"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update"));
    EXPECT_THAT(Of("Late"), ElementsAre("Awake", "OnEnable", "OnDisable"));
    EXPECT_THAT(Of("Child"), ElementsAre("Awake", "OnEnable"));  // made during Update
    EXPECT_THAT(Of("Inactive"), ElementsAre());

    record.clear();
    late.SetEnabled(true);
    inactive->gameObject().SetActive(true);
    world.Step(FRAME);
    EXPECT_THAT(Of("Late"), ElementsAre("OnEnable", "Start", "FixedUpdate", "Update"));
    EXPECT_THAT(Of("Inactive"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update"));
    EXPECT_THAT(Of("Child"), ElementsAre("Start", "FixedUpdate", "Update"));
    // Starts run in creation order, all before the physics step.
    EXPECT_THAT(std::vector<std::string>(record.begin() + 3, record.begin() + 6),
                ElementsAre("Late.Start", "Inactive.Start", "Child.Start"));
}

class ConfiguredProbe : public Probe {
public:
    int capacity = 0;
    int capacityAtAwake = -1;
    void Awake() override {
        capacityAtAwake = capacity;
        Probe::Awake();
    }
};

TEST_F(FrameTest, ABuildWakesComponentsAfterTheirConfigurationIsSetInCreationOrder) {
    ConfiguredProbe* probe = nullptr;
    world.Build([&] {
        probe = &world.CreateObject("A").AddComponent<ConfiguredProbe>();
        probe->capacity = 7;
        probe->record = &record;
        world.CreateObject("B").AddComponent<Probe>().record = &record;
        EXPECT_TRUE(record.empty());
    });
    EXPECT_EQ(probe->capacityAtAwake, 7);
    EXPECT_THAT(record, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));
}

TEST_F(FrameTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    Log::Capture capture;
    Probe& failing = MakeProbe(world, "Broken", record);
    failing.throwIn = "Update";
    MakeProbe(world, "Healthy", record);
    world.Step(FRAME);
    world.Step(FRAME);
    auto errors = capture.Matching("Update of Probe on 'Broken' failed: probe failure");
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].level, Log::Level::Error);
    EXPECT_EQ(std::count(record.begin(), record.end(), "Healthy.Update"), 2);
}

TEST_F(FrameTest, PauseReachesEveryLiveComponent) {
    MakeProbe(world, "A", record);
    Probe& off = MakeProbe(world, "Off", record);
    off.SetEnabled(false);
    record.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_THAT(record, ElementsAre("A.Pause", "A.Resume"));
}

}  // namespace

namespace {

// Adds a marker to its own phase the first time it runs, as a system found on first use does.
class SystemThatAddsAnother : public FrameSystem {
public:
    explicit SystemThatAddsAnother(Record& record) : record_(record) {}
    void Run(World& world) override {
        if (added_) return;
        added_ = true;
        world.AddSystem<PhaseMarker>(FramePhase::FrameStart, record_, "Added");
    }

private:
    Record& record_;
    bool added_ = false;
};

TEST_F(FrameTest, ASystemAddedWhileItsPhaseRunsRunsInThatPass) {
    world.AddSystem<SystemThatAddsAnother>(FramePhase::FrameStart, record);
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_THAT(record, ElementsAre("Added", "Added"));
}

}  // namespace

namespace {

// Notes the frame time it sees in Start.
class StartTimeReader : public Component {
public:
    float seen = -1.0f;
    void Start() override { seen = world().time().deltaTime; }
};

TEST_F(FrameTest, StartSeesTheFrameTimeOfItsOwnFrame) {
    world.Step(0.05f);
    auto& reader = world.CreateObject("Clock").AddComponent<StartTimeReader>();
    world.Step(0.01f);
    EXPECT_FLOAT_EQ(reader.seen, 0.01f);
}

}  // namespace
