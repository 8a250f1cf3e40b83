// The player and the first-run tour: the farmer the joystick walks, with its carried stack and
// characters; the cameras that follow it or show the next place of the first line; the arrow
// above the farmer pointing at that place.
#pragma once

#include <vector>

#include "content/FarmLayout.h"
#include "content/farm/FarmParts.h"
#include "content/farm/LineBuilder.h"
#include "content/farm/StationBuilder.h"

class GuideArrow;
class Joystick;
class PlayerCarry;
class TutorialCams;

namespace PlayerBuilder {

struct BuiltPlayer {
    Ref<GameObject> player;
    Ref<PlayerCarry> carry;
};

struct BuiltTour {
    Ref<TutorialCams> tour;
    Ref<GuideArrow> arrow;
    std::vector<Ref<GameObject>> views;  // what each of the tour's cameras looks at, in order
};

// The player; on a farm nobody draws, the hand-offs set no arcs on the way.
BuiltPlayer AddPlayer(World& world, const FarmLayout::Player& layout, Ref<Joystick> joystick,
                      const FarmParts::Shared& shared);

// The player's own camera (0), the opening view of the hay (1) and a view of each next place
// of the first line, the truck and its pile; and the arrow pointing at them in turn.
BuiltTour AddTour(World& world, const BuiltPlayer& player, const BuiltLine& line,
                  const StationBuilder::BuiltTruck& truck);
// The virtual cameras through which a screen shows the tour's views, one on each of the tour's
// camera objects (the player's own first): only a farm that is drawn needs them.
void AddTourCameras(const BuiltTour& tour);

}  // namespace PlayerBuilder
