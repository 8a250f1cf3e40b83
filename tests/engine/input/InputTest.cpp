// The pointer latch: gone down and gone up hold for exactly one frame.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

struct Latched {
    bool held, down, up;
    bool operator==(const Latched&) const = default;
};

// Gathers the three flags of the current frame, so that one comparison checks them together and a
// flag wrongly left set fails the test too.
Latched Read(const Input& input) {
    return {input.held(), input.downThisFrame(), input.upThisFrame()};
}

TEST(InputTest, GoneDownAndGoneUpHoldOnlyInTheirFrame) {
    World world;
    Input& input = Input::Of(world);
    glm::vec2 finger{500.0f, 1500.0f};

    input.SetPointer(true, finger);
    world.Step(0.02f);
    EXPECT_EQ(Read(input), (Latched{true, true, false}));
    EXPECT_EQ(input.position(), finger);
    input.SetPointer(true, finger + glm::vec2(10.0f, 0.0f));  // dragging: no new press
    world.Step(0.02f);
    EXPECT_EQ(Read(input), (Latched{true, false, false}));
    input.SetPointer(false, finger);
    world.Step(0.02f);
    EXPECT_EQ(Read(input), (Latched{false, false, true}));
    world.Step(0.02f);
    EXPECT_EQ(Read(input), (Latched{false, false, false}));
}

TEST(InputTest, ATapBetweenTwoFramesIsSeenAsBothInTheNextFrame) {
    World world;
    Input& input = Input::Of(world);
    input.SetPointer(true, {10.0f, 20.0f});
    // Press and release both come before the step. The pointer is already up when the frame
    // starts, so held is false although both edges are reported.
    input.SetPointer(false, {10.0f, 20.0f});
    world.Step(0.02f);
    EXPECT_EQ(Read(input), (Latched{false, true, true}));
}

TEST(InputTest, TheStateIsLatchedAtFrameStartOnly) {
    World world;
    Input& input = Input::Of(world);
    world.Step(0.02f);
    input.SetPointer(true, {10.0f, 20.0f});
    EXPECT_EQ(Read(input), (Latched{false, false, false}));
    // The position is latched along with the flags: until the next step it stays at the zero it
    // had before the press, so a reader never sees a new position with old flags.
    EXPECT_EQ(input.position(), glm::vec2(0.0f));
    world.Step(0.02f);
    EXPECT_EQ(input.position(), glm::vec2(10.0f, 20.0f));
}

}  // namespace
