// The joystick: values from pointer drags, held to length 1, back to 0 on release; another
// finger taps buttons meanwhile.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiPointerRouter.h"
#include "tests/engine/ui/UiTestScreen.h"

namespace {

constexpr glm::vec2 PRESS{500.0f, 1500.0f};

class JoystickTest : public ::testing::Test {
protected:
    // With this radius an offset in pixels reads as hundredths of the value: 50 pixels give 0.5.
    JoystickTest() { joystick.radius = 100.0f; }
    glm::vec2 Values() const { return {joystick.Horizontal(), joystick.Vertical()}; }

    // Declared before joystick, which is made in this screen, as members are initialised in order
    // of declaration.
    UiTestScreen screen;
    // The lower half of the reference screen.
    Joystick& joystick = screen.Make<Joystick>("Joystick", {540.0f, 1440.0f}, {1080.0f, 960.0f});
};

struct DragCase {
    glm::vec2 offset;  // screen pixels from the press, y down
    glm::vec2 values;  // horizontal, vertical
};

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, GivesTheOffsetOverTheRadiusHeldToLengthOne) {
    screen.Down(PRESS);
    // The press itself becomes the centre, so it gives no deflection wherever in the area it
    // lands.
    EXPECT_EQ(Values(), glm::vec2(0.0f));
    screen.Drag(PRESS + GetParam().offset);
    EXPECT_NEAR(joystick.Horizontal(), GetParam().values.x, 1e-5f);
    EXPECT_NEAR(joystick.Vertical(), GetParam().values.y, 1e-5f);
    EXPECT_LE(glm::length(Values()), 1.0f + 1e-6f);
}

// Beyond the radius the direction stays and the length is cut to 1: (300, -400) has length 500 and
// gives (0.6, 0.8). Limiting each axis by itself would give (1, 1). The sign of y turns over,
// because screen y grows downwards while up reads as positive.
INSTANTIATE_TEST_SUITE_P(Drags, JoystickDragTest,
                         ::testing::Values(DragCase{{50.0f, 0.0f}, {0.5f, 0.0f}},
                                           DragCase{{0.0f, -30.0f}, {0.0f, 0.3f}},  // up
                                           DragCase{{-60.0f, 80.0f}, {-0.6f, -0.8f}},
                                           DragCase{{300.0f, 0.0f}, {1.0f, 0.0f}},
                                           DragCase{{300.0f, -400.0f}, {0.6f, 0.8f}}));

TEST_F(JoystickTest, ARadiusBelowAPixelStillGivesFiniteValuesWithinLengthOne) {
    // Dividing by a radius of 0 would give infinity, or NaN for the zero offset. With 0.25, an
    // offset of half a pixel already lies beyond the radius.
    for (float radius : {0.0f, 0.25f}) {
        joystick.radius = radius;
        for (glm::vec2 offset : {glm::vec2(0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(300, -400)}) {
            screen.Down(PRESS);
            screen.Drag(PRESS + offset);
            glm::vec2 values = Values();
            EXPECT_TRUE(std::isfinite(values.x) && std::isfinite(values.y))
                << radius << " " << offset.x;
            EXPECT_LE(glm::length(values), 1.0f + 1e-6f) << radius << " " << offset.x;
            // Lets go, so that the next pass begins with a press of its own.
            screen.Up(PRESS + offset);
        }
    }
}

TEST_F(JoystickTest, ReleaseReturnsToZeroAndTheNextPressSetsANewCentre) {
    screen.Down(PRESS);
    screen.Drag(PRESS + glm::vec2(80.0f, 0.0f));
    screen.Up(PRESS + glm::vec2(80.0f, 0.0f));
    EXPECT_EQ(Values(), glm::vec2(0.0f));
    EXPECT_FALSE(joystick.pressed());

    glm::vec2 second = PRESS + glm::vec2(200.0f, 0.0f);
    screen.Down(second);
    EXPECT_EQ(joystick.pressPosition(), second);
    screen.Drag(second + glm::vec2(0.0f, 50.0f));
    EXPECT_NEAR(joystick.Vertical(), -0.5f, 1e-5f);
    // Measured from the first centre, this drag would be 200 pixels to the right and read as a
    // strong deflection. Zero shows that the new press counts.
    EXPECT_EQ(joystick.Horizontal(), 0.0f);
}

TEST_F(JoystickTest, APressOutsideItsAreaOrOnAButtonDoesNotMoveIt) {
    screen.Down({500.0f, 400.0f});  // the upper half
    // The pointer now enters the joystick's area, but what counts is where the press began.
    screen.Drag({500.0f, 1500.0f});
    EXPECT_EQ(Values(), glm::vec2(0.0f));
    screen.Up({500.0f, 1500.0f});

    // Made after the joystick, so it lies on top and takes the press for itself.
    screen.Make<Button>("Toggle", PRESS, {100.0f, 100.0f});
    screen.Down(PRESS);
    screen.Drag(PRESS + glm::vec2(80.0f, 0.0f));
    EXPECT_EQ(Values(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, GoingInactiveWhileHeldReturnsToZero) {
    screen.Down(PRESS);
    screen.Drag(PRESS + glm::vec2(80.0f, 0.0f));
    joystick.gameObject().SetActive(false);
    // The values drop at once, before any further frame or release.
    EXPECT_EQ(Values(), glm::vec2(0.0f));
    joystick.gameObject().SetActive(true);
    screen.Drag(PRESS + glm::vec2(90.0f, 0.0f));
    EXPECT_EQ(Values(), glm::vec2(0.0f));  // that press is over; a new one is needed
}

TEST_F(JoystickTest, AnotherFingersTapClicksAButtonWhileTheFirstKeepsSteering) {
    int clicks = 0;
    Button& button = screen.Make<Button>("Pay", {540.0f, 300.0f}, {200.0f, 100.0f});
    button.onClick.AddListener([&] { ++clicks; });
    screen.Down(PRESS);
    // Comes from another finger while the first is still down. It must neither release the
    // joystick nor move its centre.
    UiPointerRouter::Of(screen.world).Tap({540.0f, 300.0f});
    UiPointerRouter::Of(screen.world).Tap({540.0f, 700.0f});  // beside the button: nothing
    screen.Drag(PRESS + glm::vec2(80.0f, 0.0f));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(joystick.pressed());
    EXPECT_GT(joystick.Horizontal(), 0.0f) << "the first finger still steers";
    // One more frame would repeat the click if the tap had not been used up.
    screen.Drag(PRESS + glm::vec2(90.0f, 0.0f));
    EXPECT_EQ(clicks, 1) << "a tap clicks once";
}

}  // namespace
