// Removing one component: a pay-in area takes away only its own behaviour when it opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/core/Probe.h"

using ::testing::ElementsAre;

namespace {

constexpr float FRAME = 0.02f;

// Both probes sit on one object and record under its name, so the lines of the two can be told
// apart only by how many there are.
TEST(ComponentDestroyTest, OnlyThatComponentGoesAtTheEndOfTheFrameWithItsLastCallbacks) {
    Log::SetConsole(false);
    Record record;
    World world;
    Probe& gone = MakeProbe(world, "Area", record);
    Probe& kept = gone.gameObject().AddComponent<Probe>();
    kept.record = &record;
    // The test holds Refs because the plain reference to the first probe is no longer valid once
    // the frame has ended.
    Ref<GameObject> object(gone.gameObject());
    Ref<Probe> goneRef(gone);
    Ref<Probe> keptRef(kept);
    world.Step(FRAME);
    // Drops the wake-up lines, so that the lists below hold single frames.
    record.clear();
    EXPECT_EQ(object->GetComponent<Probe>(), &gone) << "the first one, while it lives";

    world.Destroy(gone);
    world.Destroy(gone);  // twice is once
    EXPECT_TRUE(goneRef) << "still there until the end of the frame";
    world.Step(FRAME);
    EXPECT_FALSE(goneRef);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<Probe>(), keptRef.get());
    // Both probes still update in the last frame; then one OnDisable and one OnDestroy follow,
    // although Destroy was called twice.
    EXPECT_THAT(record, ElementsAre("Area.FixedUpdate", "Area.FixedUpdate", "Area.Update",
                                    "Area.Update", "Area.OnDisable", "Area.OnDestroy"));
    record.clear();
    world.Step(FRAME);
    EXPECT_THAT(record, ElementsAre("Area.FixedUpdate", "Area.Update"))
        << "the other component goes on";
}

TEST(ComponentDestroyTest, AComponentAddedLaterIsFoundOnceItIsThere) {
    Log::SetConsole(false);
    World world;
    GameObject& object = world.CreateObject("Area");
    // This lookup finds nothing, and that answer must not be kept once a probe is added.
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    Probe& added = object.AddComponent<Probe>();
    EXPECT_EQ(object.GetComponent<Probe>(), &added);
}

}  // namespace
