// Walking through the joystick's dead zone, facing the full joystick direction, and stopping.
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerRotate.h"
#include "tests/game/GameTest.h"

namespace {

class PlayerMoveTest : public GameTest {
protected:
    // The components are wired inside the Build call, and one frame is stepped so that every test
    // begins with them started. The controller is added before the move component, which takes its
    // reference to it.
    PlayerMoveTest() {
        world.Build([&] {
            // A joystick with no area: the test moves the stick itself, away from the pointer.
            stick = &world.CreateObject("Joystick").AddComponent<Joystick>();
            stick->radius = 100.0f;
            player = &world.CreateObject("Player");
            player->AddComponent<CharacterController>().SetRadius(0.4f);
            rotate = &player->AddComponent<PlayerRotate>();
            rotate->joystick = *stick;
            move = &player->AddComponent<PlayerMove>();
            move->controller = *player->GetComponent<CharacterController>();
            move->mSpeed = 5.0f;
            move->minimumJoystick = 0.1f;
            fx = &world.CreateObject("WalkFx", &player->transform());
            move->fx = *fx;
        });
        Frames(1);
    }
    // The finger held, and the stick pushed by (h, v).
    void Push(float h, float v) {
        // The pointer is held far from the stick, so Input reports a finger down while Press and
        // Drag alone set the deflection. Screen y grows downwards, hence the minus: v = 1 drags to
        // y = -100 and means forward, +z.
        Input::Of(world).SetPointer(true, {2000.0f, 2000.0f});
        stick->Press({0.0f, 0.0f});
        stick->Drag({h * stick->radius, -v * stick->radius});
    }

    // The world owns these objects; the pointers are set in the constructor and stay valid for the
    // whole test.
    Joystick* stick = nullptr;
    GameObject* player = nullptr;
    PlayerRotate* rotate = nullptr;
    PlayerMove* move = nullptr;
    GameObject* fx = nullptr;
};

TEST_F(PlayerMoveTest, ADeflectionExactlyAtTheDeadZoneLeavesTheFarmerIdle) {
    Push(0.1f, -0.1f);
    Frames(5);
    EXPECT_EQ(player->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(move->movementSpeed, 0.0f);
    EXPECT_FALSE(fx->activeSelf());
}

// The sideways 0.05 is inside the dead zone, but the forward 0.5 opens it for both axes. Half a
// deflection still walks at full speed: 50 frames of 0.02 s at speed 5 make 5 m.
TEST_F(PlayerMoveTest, OneAxisPastTheDeadZoneWalksTheFullJoystickDirection) {
    Push(0.05f, 0.5f);
    Frames(50);  // one second
    glm::vec3 at = player->transform().position();
    glm::vec3 way = glm::normalize(glm::vec3(0.05f, 0.0f, 0.5f));
    EXPECT_NEAR(glm::length(at), 5.0f, 0.01f);
    // If the small axis were dropped, this product would be about 0.995, well outside the
    // tolerance.
    EXPECT_NEAR(glm::dot(glm::normalize(at), way), 1.0f, 1e-4f);
    EXPECT_EQ(move->movementSpeed, 5.0f);
    EXPECT_TRUE(fx->activeSelf());
}

// The position is taken just before the release and must not change afterwards, so there is no
// gliding to a stop. With no direction left to face, the farmer keeps looking along -x.
TEST_F(PlayerMoveTest, ReleasingStopsAtOnceAndKeepsTheFacing) {
    Push(-1.0f, 0.0f);
    Frames(10);
    glm::vec3 stopped = player->transform().position();
    stick->Release();
    Input::Of(world).SetPointer(false, {2000.0f, 2000.0f});
    Frames(5);
    EXPECT_EQ(player->transform().position(), stopped);
    EXPECT_EQ(move->movementSpeed, 0.0f);
    EXPECT_NEAR(player->transform().forward().x, -1.0f, 1e-5f);
}

// Facing and walking have separate switches, so the farmer turns towards -z without leaving the
// origin.
TEST_F(PlayerMoveTest, WalkingDisabledShowsIdleWhileFacingStillTurns) {
    move->isEnable = false;
    Push(0.0f, -1.0f);
    Frames(5);
    EXPECT_EQ(player->transform().position(), glm::vec3(0.0f));
    EXPECT_NEAR(player->transform().forward().z, -1.0f, 1e-5f);
}

// In each row the expected turn equals the facing switch, whatever the walking switch says.
TEST_F(PlayerMoveTest, FacingTurnsOnlyWhileItIsEnabledWhateverTheWalking) {
    const struct {
        bool rotate;
        bool move;
        bool turns;
    } cases[] = {
        {true, true, true}, {true, false, true}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "facing " << c.rotate << ", walking " << c.move);
        // The facing outlasts a release, so each case starts again from no rotation, looking along
        // +z with a forward x of 0.
        player->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        rotate->isEnable = c.rotate;
        move->isEnable = c.move;
        Push(1.0f, 0.0f);
        Frames(2);
        EXPECT_NEAR(player->transform().forward().x, c.turns ? 1.0f : 0.0f, 1e-5f);
        stick->Release();
        Input::Of(world).SetPointer(false, {2000.0f, 2000.0f});
        // One frame with the stick released lets the components see the stop before the next case
        // presses it again.
        Frames(1);
    }
}

}  // namespace
