// The farm's screen: the joystick, the wallet and hay-interval counters with their icons, and
// the vibration and sound switches in the top row.
#pragma once

#include "engine/core/Ref.h"

class Joystick;
class SoundOnOff;
class Text;
class World;

namespace UiBuilder {

struct BuiltUi {
    Ref<Joystick> joystick;
    Ref<Text> walletText, timerText;
    Ref<SoundOnOff> soundSwitch;
};

BuiltUi AddUi(World& world);

}  // namespace UiBuilder
