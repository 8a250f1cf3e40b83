// The player and the first-run tour: the farmer the joystick walks, with its carried stack and
// characters; the cameras that follow it or show the next place of the first line; the arrow
// above the farmer pointing at that place.
#pragma once

#include "content/FarmLayout.h"
#include "content/farm/LineBuilder.h"
#include "content/farm/StationBuilder.h"

class GuideArrow;
class Joystick;
class PlayerCarry;
class SoundControl;
class TutorialCams;

namespace PlayerBuilder {

struct BuiltPlayer {
    Ref<GameObject> player;
    Ref<PlayerCarry> carry;
};

struct BuiltTour {
    Ref<TutorialCams> tour;
    Ref<GuideArrow> arrow;
};

BuiltPlayer AddPlayer(World& world, const FarmLayout::Player& layout, Ref<Joystick> joystick,
                      Ref<SoundControl> sound);

// The player's own camera (0), the opening view of the hay (1) and a view of each next place
// of the first line, the truck and its pile; and the arrow pointing at them in turn.
BuiltTour AddTour(World& world, const BuiltPlayer& player, const BuiltLine& line,
                  const StationBuilder::BuiltTruck& truck);

}  // namespace PlayerBuilder
