/*
 * Lays out the screen as one object per element, at fixed coordinates that fit a screen 1080 wide
 * and 1920 high, and hands back Refs to the joystick, the two counters and the sound switch. The
 * icons are left out of the result, as is the vibration switch, which is worked by its own button.
 */
#include "content/farm/UiBuilder.h"

#include "content/farm/FarmParts.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/feedback/SoundOnOff.h"
#include "game/feedback/VibrationOnOff.h"

namespace UiBuilder {
namespace {

using FarmParts::UiElementOn;

// A switch in the top row: its icon, the switch component, and a button that flips it.
template <typename Toggle>
Toggle& AddToggle(World& world, const char* name, float x, const char* sprite,
                  void (Toggle::*flip)()) {
    constexpr glm::vec2 SIZE{120.0f, 120.0f};
    const glm::vec2 at{x, 100.0f};
    GameObject& object = world.CreateObject(name);
    UiElementOn<Image>(object, at, SIZE).sprite = sprite;
    Toggle& toggle = object.AddComponent<Toggle>();
    // The listener holds a Ref and looks it up at each press, so a press after the switch is gone
    // does nothing instead of calling through a dead reference.
    Ref<Toggle> pressed(toggle);
    UiElementOn<Button>(object, at, SIZE).onClick.AddListener([pressed, flip] {
        if (Toggle* target = pressed.get()) (target->*flip)();
    });
    return toggle;
}

}  // namespace

BuiltUi AddUi(World& world) {
    BuiltUi ui;
    GameObject& stickObject = world.CreateObject("Joystick");
    // The pairs are a middle and a size, so the stick's area spans x 0 to 1080 and y 960 to 1920,
    // the lower half of the screen.
    ui.joystick = UiElementOn<Joystick>(stickObject, {540.0f, 1440.0f}, {1080.0f, 960.0f});

    // Each counter at the top has its icon: the wallet a note, the hay interval a bale.
    GameObject& moneyText = world.CreateObject("MoneyText");
    ui.walletText = UiElementOn<Text>(moneyText, {560.0f, 100.0f}, {400.0f, 100.0f});
    UiElementOn<Image>(world.CreateObject("MoneyIcon"), {350.0f, 100.0f}, {96.0f, 96.0f}).sprite =
        "money";
    GameObject& hayText = world.CreateObject("HayTimerText");
    ui.timerText = UiElementOn<Text>(hayText, {190.0f, 100.0f}, {160.0f, 100.0f});
    UiElementOn<Image>(world.CreateObject("HayIcon"), {70.0f, 100.0f}, {96.0f, 96.0f}).sprite =
        "hay";

    AddToggle(world, "VibrationToggle", 990.0f, "vibration",
              &VibrationOnOff::VibrationStatusChange);
    ui.soundSwitch =
        AddToggle(world, "SoundToggle", 850.0f, "sound", &SoundOnOff::SoundStatusChange);
    return ui;
}

}  // namespace UiBuilder
