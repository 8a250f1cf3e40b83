// The character controller's move: sliding along walls, stopping in corners, never ending
// inside a blocker, and passing through what does not block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactProbe.h"

namespace {

// Each test sets up blockers, calls Move on a character controller and reads the figure's position
// straight afterwards. The fixture holds one world with a player at its start place and a Wall
// helper; tests that run a table of cases build a new world for each case instead, so that no
// blocker is left over for the next one. Expected positions are the blocker's edge less the
// figure's radius. The world is stepped only where a kept set of blockers or a trigger contact
// depends on it.
constexpr float RADIUS = 0.5f;
constexpr float CLOSE = 2e-3f;  // the room a push leaves, and float slack

class CharacterControllerTest : public ::testing::Test {
protected:
    // The player gets its tag here because the trigger zone test finds it again by that tag
    // through the contact. The radius is set outright, so the tests using this controller don't
    // lean on the component's default.
    CharacterControllerTest() {
        Log::SetConsole(false);
        GameObject& player = world.CreateObject("Player");
        player.tag = "Player";
        controller = &player.AddComponent<CharacterController>();
        controller->SetRadius(RADIUS);
    }
    // A wall from `low` to `high` on the ground.
    BoxCollider& Wall(glm::vec2 low, glm::vec2 high, const std::string& name = "Wall") {
        GameObject& wall = world.CreateObject(name);
        // The second part of each vec2 is the world's z. Low (1.5, -10) and high (2.5, 10) give a
        // middle of (2, 0) and a box 1 wide and 20 long, so its faces lie at x = 1.5 and 2.5.
        glm::vec2 middle = 0.5f * (low + high);
        wall.transform().SetLocalPosition(glm::vec3(middle.x, 0.0f, middle.y));
        auto& box = wall.AddComponent<BoxCollider>();
        box.SetSize(glm::vec3(high.x - low.x, 3.0f, high.y - low.y));
        return box;
    }
    // Read from the transform each time, so it shows what a Move did without waiting for a step of
    // the world.
    glm::vec3 Position() const { return controller->transform().position(); }

    Record record;  // outlives the world, whose end still tells contacts
    World world;
    CharacterController* controller = nullptr;
};

TEST_F(CharacterControllerTest, WalkingIntoAWallSlidesAlongIt) {
    Wall({1.5f, -10.0f}, {2.5f, 10.0f});
    controller->Move(glm::vec3(2.0f, 0.0f, 1.0f));
    // The wall's face at 1.5 less the radius of 0.5 gives 1.0. The near check allows a small gap
    // on both sides of that, and the check after it rules out the side within the wall.
    EXPECT_NEAR(Position().x, 1.0f, CLOSE);
    EXPECT_LE(Position().x, 1.0f);
    EXPECT_NEAR(Position().z, 1.0f, CLOSE) << "the part along the wall is kept";

    // This move begins in contact and points straight into the wall: it may gain nothing along x,
    // and the push back may not shift the figure along z either.
    controller->Move(glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_LE(Position().x, 1.0f);
    EXPECT_NEAR(Position().z, 1.0f, CLOSE);
}

TEST_F(CharacterControllerTest, WalkingIntoACornerStopsThereAndNeverInside) {
    Wall({1.5f, -10.0f}, {2.5f, 10.0f});
    Wall({-10.0f, 1.5f}, {10.0f, 2.5f});
    // Sixty moves ask for 3.0 along x and 4.2 along z, while only 1.0 is free on each. The figure
    // meets one wall first, slides along it into the corner and is then pressed against both;
    // checking after every move catches a push out of one wall that lands it in the other.
    for (int frame = 0; frame < 60; ++frame) {
        controller->Move(glm::vec3(0.05f, 0.0f, 0.07f));
        ASSERT_LE(Position().x, 1.0f) << "frame " << frame;
        ASSERT_LE(Position().z, 1.0f) << "frame " << frame;
    }
    EXPECT_NEAR(Position().x, 1.0f, CLOSE);
    EXPECT_NEAR(Position().z, 1.0f, CLOSE);
}

// The mover and the blockers mostly keep their default sizes, so this test also relies on those
// being 0.5 to each side: 2.0 less 0.5 for the blocker and 0.5 for the mover is 1.0. The move of
// 3.0 would end beyond the blocker if nothing stopped it.
TEST_F(CharacterControllerTest, EveryKindOfBlockerStopsItAtItsEdge) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> add;  // a blocker of half width 0.5 at x = 2
    };
    const Case cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }},
        {"turned box",
         [](GameObject& o) {
             // A quarter turn lays the square onto itself, so the edge must still come out at x =
             // 1.5 although the outline is now a turned one.
             o.transform().SetLocalRotation(
                 glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
             o.AddComponent<BoxCollider>().SetSize(glm::vec3(1.0f, 1.0f, 1.0f));
         }},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }},
        {"capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }},
        {"another figure", [](GameObject& o) { o.AddComponent<CharacterController>(); }},
    };
    for (const Case& c : cases) {
        World local;
        auto& mover = local.CreateObject("Player").AddComponent<CharacterController>();
        GameObject& blocker = local.CreateObject("Blocker");
        blocker.transform().SetLocalPosition(glm::vec3(2.0f, 0.0f, 0.0f));
        c.add(blocker);
        mover.Move(glm::vec3(3.0f, 0.0f, 0.0f));
        EXPECT_NEAR(mover.transform().position().x, 1.0f, CLOSE) << c.what;
        EXPECT_LE(mover.transform().position().x, 1.0f) << c.what;
    }
}

// Every move here is along x, yet a scale along z alone must widen the footprint as well: it stays
// round and takes the larger scale. A mirrored scale counts by its size, so -3 widens like 3.
TEST_F(CharacterControllerTest, TheFootprintFollowsTheFiguresWorldScale) {
    struct Case {
        const char* what;
        glm::vec3 scale;        // the figure's own
        glm::vec3 parentScale;  // its parent's
    };
    // A radius of 0.5 scaled 3 times: the figure stops 1.5 short of the wall at x = 1.5.
    const Case cases[] = {
        {"x scale", {3, 1, 1}, {1, 1, 1}},
        {"z scale", {1, 1, 3}, {1, 1, 1}},
        {"mirrored z scale", {1, 1, -3}, {1, 1, 1}},
        {"the parent's z scale", {1, 1, 1}, {1, 1, 3}},
    };
    for (const Case& c : cases) {
        World local;
        GameObject& holder = local.CreateObject("Holder");
        holder.transform().SetLocalScale(c.parentScale);
        GameObject& figure = local.CreateObject("Player", &holder.transform());
        figure.transform().SetLocalScale(c.scale);
        auto& mover = figure.AddComponent<CharacterController>();
        // The blocker has no parent, so the holder's scale widens the figure alone and the wall's
        // face stays at 1.5. With a radius of 1.5 the figure touches it from the start and has no
        // way to go.
        GameObject& blocker = local.CreateObject("Blocker");
        blocker.transform().SetLocalPosition(glm::vec3(2.0f, 0.0f, 0.0f));
        blocker.AddComponent<BoxCollider>();
        mover.Move(glm::vec3(3.0f, 0.0f, 0.0f));
        EXPECT_NEAR(figure.transform().position().x, 0.0f, CLOSE) << c.what;
    }
}

TEST_F(CharacterControllerTest, WhatDoesNotBlockIsWalkedThrough) {
    struct Case {
        const char* what;
        bool trigger;
        bool disabled;
        bool inactive;
        bool onThePlayer;
    };
    const Case cases[] = {
        {"a trigger zone", true, false, false, false},
        {"a disabled wall", false, true, false, false},
        {"a wall on an inactive object", false, false, true, false},
        {"the player's own collider", false, false, false, true},
    };
    for (const Case& c : cases) {
        World local;
        GameObject& player = local.CreateObject("Player");
        auto& mover = player.AddComponent<CharacterController>();
        GameObject& holder = c.onThePlayer ? player : local.CreateObject("Wall");
        auto& wall = holder.AddComponent<BoxCollider>();
        // The player's own collider sits around the player and overlaps it throughout, so a mover
        // that counted it would be pushed about by itself. The other walls lie across the way at x
        // = 2, long enough along z that the figure cannot slip round them.
        wall.SetCenter(c.onThePlayer ? glm::vec3(0.0f) : glm::vec3(2.0f, 0.0f, 0.0f));
        wall.SetSize(glm::vec3(1.0f, 1.0f, 20.0f));
        wall.SetTrigger(c.trigger);
        if (c.disabled) wall.SetEnabled(false);
        if (c.inactive) holder.SetActive(false);
        mover.Move(glm::vec3(4.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(mover.transform().position().x, 4.0f) << c.what;
    }
}

// The wall is 0.02 thick and the move 40 long, so a check of the end position alone would find
// nothing in the way. The whole path has to be looked at to stop at 2.0 - 0.5 = 1.5.
TEST_F(CharacterControllerTest, AFastMoveDoesNotPassThroughAThinWall) {
    Wall({2.0f, -10.0f}, {2.02f, 10.0f});
    controller->Move(glm::vec3(40.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Position().x, 1.5f, CLOSE);
    EXPECT_LE(Position().x, 1.5f);
}

TEST_F(CharacterControllerTest, AFigurePutBesideAWallStopsThereAtItsNextMove) {
    Wall({1.5f, -10.0f}, {2.5f, 10.0f});
    // The empty move lets the controller work once at the old place. Had it kept that place, the
    // next move would start from 0 and not from 3.5, on the other side of the wall.
    controller->Move(glm::vec3(0.0f));
    controller->transform().SetPosition(glm::vec3(3.5f, 0.0f, 0.0f));
    controller->Move(glm::vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Position().x, 3.0f, CLOSE) << "it walks from where it was put, before any step";
    EXPECT_GE(Position().x, 3.0f);
}

// Even a move of zero has to resolve an overlap. The figure at 0 can leave at 0.2 - 0.5 = -0.3 or
// at 3.0 + 0.5 = 3.5, and the shorter way out is the one expected.
TEST_F(CharacterControllerTest, AWallThatAppearsOnTheFigurePushesItOutToTheNearSide) {
    Wall({0.2f, -10.0f}, {3.0f, 10.0f});
    controller->Move(glm::vec3(0.0f));
    EXPECT_NEAR(Position().x, -0.3f, CLOSE);
    EXPECT_LE(Position().x, -0.3f);
}

TEST_F(CharacterControllerTest, AStaticWallPutInTheWayOfAWalkingFigureStopsIt) {
    // The figure walks a tenth at a time along x while the wall, 1.5 to 2.5 along x, comes
    // into its way after its first steps: the static blockers it keeps within reach of it are
    // looked up again, so that it never steps into the wall.
    struct Case {
        const char* what;
        std::function<void(BoxCollider& wall)> before;  // the wall as it is from the start
        std::function<void(BoxCollider& wall)> after;   // as it comes into the way
    };
    const Case cases[] = {
        {"built there", [](BoxCollider& wall) { wall.SetEnabled(false); },
         [](BoxCollider& wall) { wall.SetEnabled(true); }},
        {"brought from afar",
         [](BoxCollider& wall) {
             wall.transform().SetLocalPosition({40.0f, 0.0f, 0.0f});
         },
         [](BoxCollider& wall) {
             wall.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
         }},
        {"turned blocker", [](BoxCollider& wall) { wall.SetTrigger(true); },
         [](BoxCollider& wall) { wall.SetTrigger(false); }},
    };
    for (const Case& c : cases) {
        World local;
        GameObject& player = local.CreateObject("Player");
        auto& mover = player.AddComponent<CharacterController>();
        mover.SetRadius(RADIUS);
        GameObject& holder = local.CreateObject("Wall");
        holder.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        auto& wall = holder.AddComponent<BoxCollider>();
        wall.SetSize(glm::vec3(1.0f, 1.0f, 20.0f));
        wall.SetStatic(true);
        c.before(wall);
        for (int move = 0; move < 30; ++move) {
            // The figure has made three moves and stands at 0.3, so its rim at 0.8 is still clear
            // of the wall's face at 1.5. The thirty moves add up to 3.0, enough to walk well into
            // the wall if it went unnoticed.
            if (move == 3) c.after(wall);
            mover.Move(glm::vec3(0.1f, 0.0f, 0.0f));
            local.Step(0.02f);
            ASSERT_LE(mover.transform().position().x, 1.0f) << c.what << ", move " << move;
        }
        EXPECT_NEAR(mover.transform().position().x, 1.0f, CLOSE) << c.what;
    }
}

TEST_F(CharacterControllerTest, AGapTooNarrowIsNotSqueezedThrough) {
    Wall({-3.0f, 0.6f}, {3.0f, 2.0f});
    Wall({-3.0f, -2.0f}, {3.0f, -0.6f});
    Wall({1.5f, -0.3f}, {3.0f, 0.3f}, "Post");
    // The corridor between the long walls is 1.2 wide; the post narrows it to 0.3 beside it.
    controller->Move(glm::vec3(3.0f, 0.0f, 0.0f));
    // The post's face at 1.5 holds the figure at 1.0. Sideways it has only 0.6 - 0.5 = 0.1 of room
    // on each side, so a push off the post may not carry it further than that into a long wall.
    EXPECT_LE(Position().x, 1.0f + CLOSE);
    EXPECT_LT(std::abs(Position().z), 0.1f + CLOSE);
}

// The center puts the footprint 0.5 ahead of the object, so the footprint stops at 1.0 and the
// object at 0.5. The height of 0.25 is kept whole, since walls act on the ground plane only.
TEST_F(CharacterControllerTest, TheVerticalPartMovesFreelyAndCenterOffsetsTheFootprint) {
    Wall({1.5f, -10.0f}, {2.5f, 10.0f});
    controller->SetCenter(glm::vec3(0.5f, 1.0f, 0.0f));
    controller->Move(glm::vec3(2.0f, 0.25f, 0.0f));
    EXPECT_NEAR(Position().x, 0.5f, CLOSE);
    EXPECT_FLOAT_EQ(Position().y, 0.25f);
}

TEST_F(CharacterControllerTest, AFigureWalkingIntoATriggerZoneIsInContactWithIt) {
    GameObject& zone = world.CreateObject("Zone");
    zone.transform().SetLocalPosition(glm::vec3(3.0f, 0.0f, 0.0f));
    zone.AddComponent<BoxCollider>().SetTrigger(true);
    auto& probe = zone.AddComponent<ContactProbe>();
    probe.record = &record;
    world.Step(0.02f);
    EXPECT_TRUE(record.empty());
    // The zone's near face is at 2.5. At 2.2 the figure's rim reaches 2.7 and overlaps it, but the
    // probe hears of it only in the step that follows, with enter and stay both in that one step.
    controller->Move(glm::vec3(2.2f, 0.0f, 0.0f));
    world.Step(0.02f);
    EXPECT_THAT(record, ::testing::ElementsAre("Zone.Enter Player", "Zone.Stay Player"));
    // The controller is itself the collider handed to the callback, so a zone can get from the
    // contact to the figure's object and its tag.
    EXPECT_EQ(probe.lastOther, controller);
    EXPECT_TRUE(probe.lastOther->gameObject().CompareTag("Player"));
}

}  // namespace
