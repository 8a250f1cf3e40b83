// Buttons: a click needs the pointer down and up inside, on an active button on top.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestScreen.h"

namespace {

constexpr glm::vec2 CENTRE{540.0f, 960.0f};
constexpr glm::vec2 INSIDE{600.0f, 1000.0f};  // the button is 200 x 100 about the centre
constexpr glm::vec2 OUTSIDE{540.0f, 1200.0f};

struct TapCase {
    // Becomes part of the test's name through the generator below, so it has to be unique and made
    // of characters GoogleTest accepts there: no spaces or hyphens.
    const char* name;
    glm::vec2 down;
    glm::vec2 up;
    bool clicks;
};

class ButtonTapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(ButtonTapTest, ClicksOnlyWhenDownAndUpAreInside) {
    UiTestScreen screen;
    Button& button = screen.Make<Button>("Select", CENTRE, {200.0f, 100.0f});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    screen.Down(GetParam().down);
    EXPECT_EQ(clicks, 0);  // a press alone is no click
    // Moves while still held, so that the release can happen somewhere other than the press.
    screen.Drag(GetParam().up);
    screen.Up(GetParam().up);
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

// The edge row releases at 540 + 100 and 960 + 50, exactly the corner of the button, and that
// still counts as inside.
INSTANTIATE_TEST_SUITE_P(Taps, ButtonTapTest,
                         ::testing::Values(TapCase{"InsideInside", CENTRE, INSIDE, true},
                                           TapCase{"OnTheEdge", CENTRE, {640.0f, 1010.0f}, true},
                                           TapCase{"InsideThenOut", CENTRE, OUTSIDE, false},
                                           TapCase{"OutsideThenIn", OUTSIDE, INSIDE, false},
                                           TapCase{"OutsideOutside", OUTSIDE, OUTSIDE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonTest, ATapBetweenTwoFramesClicks) {
    UiTestScreen screen;
    Button& button = screen.Make<Button>("Select", CENTRE, {200.0f, 100.0f});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // Both changes come before a single Step. Code that looked at the pointer's state once per
    // frame would find it up and miss the tap, so the changes in between have to be kept in order.
    Input::Of(screen.world).SetPointer(true, INSIDE);
    Input::Of(screen.world).SetPointer(false, INSIDE);
    screen.world.Step(0.02f);
    EXPECT_EQ(clicks, 1);

    // Held, then up and down again between two frames: the old press ends in a click first.
    screen.Down(INSIDE);
    Input::Of(screen.world).SetPointer(false, INSIDE);
    Input::Of(screen.world).SetPointer(true, INSIDE);
    screen.world.Step(0.02f);
    EXPECT_EQ(clicks, 2);
    // Ends the press that began between the two frames, which gives the third click.
    screen.Up(INSIDE);
    EXPECT_EQ(clicks, 3);
}

TEST(ButtonTest, AMirroredButtonStillTakesTheTap) {
    // A negative scale would swap the lower and upper bounds of a simple hit test, so that no
    // point lay between them. At (-2, -0.5) the button covers 400 x 50, and the press 20 right of
    // and 10 below the centre is still inside.
    for (glm::vec3 scale : {glm::vec3(-1, 1, 1), glm::vec3(1, -1, 1), glm::vec3(-2, -0.5f, 1)}) {
        UiTestScreen screen;
        Button& button = screen.Make<Button>("Flipped", CENTRE, {200.0f, 100.0f});
        button.transform().SetLocalScale(scale);
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        screen.Tap(CENTRE + glm::vec2(20.0f, 10.0f), CENTRE);
        EXPECT_EQ(clicks, 1) << scale.x << " " << scale.y;
    }
}

TEST(ButtonTest, InactiveHiddenOrCoveredButtonsTakeNoClick) {
    UiTestScreen screen;
    // The first three share one place, and the one made later lies above the one made before it.
    Button& off = screen.Make<Button>("Off", CENTRE, {200.0f, 100.0f});
    Button& below = screen.Make<Button>("Below", CENTRE, {200.0f, 100.0f});
    Button& onTop = screen.Make<Button>("OnTop", CENTRE, {200.0f, 100.0f});
    Button& shrunk = screen.Make<Button>("Shrunk", {100.0f, 100.0f}, {200.0f, 100.0f});
    off.gameObject().SetActive(false);
    shrunk.transform().SetLocalScale(glm::vec3(0.0f));  // a closed dialog
    std::vector<std::string> clicked;
    // The lambda copies the pointer button, because the loop variable is gone when the click
    // comes; clicked outlives the taps and can be held by reference.
    for (Button* button : {&off, &below, &onTop, &shrunk})
        button->onClick.AddListener(
            [&clicked, button] { clicked.push_back(button->gameObject().name); });

    screen.Tap(CENTRE, CENTRE);
    screen.Tap({100.0f, 100.0f}, {100.0f, 100.0f});
    EXPECT_EQ(clicked, std::vector<std::string>{"OnTop"});

    // Disabling the component is enough, with its object still active: the tap now passes through
    // to the next active button beneath.
    onTop.SetEnabled(false);
    screen.Tap(CENTRE, CENTRE);
    EXPECT_EQ(clicked, (std::vector<std::string>{"OnTop", "Below"}));
}

TEST(ButtonTest, AButtonSwitchedOffWhileHeldDoesNotClick) {
    UiTestScreen screen;
    Button& button = screen.Make<Button>("Close", CENTRE, {200.0f, 100.0f});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    screen.Down(CENTRE);
    button.gameObject().SetActive(false);
    screen.Up(CENTRE);
    // Coming back must not revive the old press; the extra frame would bring out a late click.
    button.gameObject().SetActive(true);
    screen.world.Step(0.02f);
    EXPECT_EQ(clicks, 0);
}

TEST(ButtonTest, ClickFromCodeRunsTheListenersAndLogsAFailure) {
    UiTestScreen screen;
    Button& button = screen.Make<Button>("Watch", CENTRE, {200.0f, 100.0f});
    std::vector<int> order;
    button.onClick.AddListener([&] { order.push_back(1); });
    button.onClick.AddListener([&] { order.push_back(2); });
    // Runs the listeners at once, in the order they were added, with no pointer and no frame
    // involved.
    button.Click();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    Log::Capture capture;
    // Added last, so the two listeners above run before it throws. The exception has to end up in
    // the log with the button's name and not leave the tap.
    button.onClick.AddListener([] { throw std::runtime_error("no ad manager"); });
    screen.Tap(CENTRE, CENTRE);
    EXPECT_TRUE(capture.Contains("onClick of Button on 'Watch' failed: no ad manager"));
}

}  // namespace

TEST(ButtonTest, AButtonWithAPivotShrinksTowardsItAsItsPanelDoes) {
    UiTestScreen screen;
    // A dialog's button 200 below the dialog's centre, with the dialog at half its size.
    Button& button =
        screen.Make<Button>("Watch", CENTRE + glm::vec2(0.0f, 200.0f), {200.0f, 100.0f});
    button.pivot = CENTRE;
    button.transform().SetLocalScale(glm::vec3(0.5f));
    // The distance to the pivot shrinks with the size: 200 below the centre becomes 100 below, and
    // 200 x 100 becomes 100 x 50.
    EXPECT_EQ(button.shownPosition(), CENTRE + glm::vec2(0.0f, 100.0f));
    EXPECT_EQ(button.shownSize(), glm::vec2(100.0f, 50.0f));
    // The shown button reaches 50 to each side and from 75 to 125 below the centre, so this point
    // is just inside.
    EXPECT_TRUE(button.Contains(CENTRE + glm::vec2(40.0f, 120.0f)));
    EXPECT_FALSE(button.Contains(CENTRE + glm::vec2(0.0f, 200.0f))) << "its unscaled place";
    // At full scale the pivot has no effect, and the button is hit at its own position again.
    button.transform().SetLocalScale(glm::vec3(1.0f));
    EXPECT_TRUE(button.Contains(CENTRE + glm::vec2(0.0f, 200.0f)));
}
