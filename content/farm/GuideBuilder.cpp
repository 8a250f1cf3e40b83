/*
 * Creates the caption text of the tour and the ground arrow that leads the player on afterwards.
 * Captions need just the tour component, while the pointer reads a finished BuiltFarm, so the
 * player, the lines and the fences must be in it first. Which caption or goal is current is not
 * decided here: the two components receive the lists and the objects to show them with.
 */
#include "content/farm/GuideBuilder.h"

#include "content/farm/FarmModels.h"
#include "content/farm/FarmParts.h"
#include "engine/ui/Text.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/NewAreaOpen.h"
#include "game/guidance/NextGoalPointer.h"
#include "game/guidance/TutorialCams.h"

namespace GuideBuilder {
namespace {

constexpr glm::vec2 CAPTION_AT{540.0f, 1400.0f};  // under the farmer, over the joystick's half
constexpr glm::vec2 CAPTION_SIZE{1000.0f, 84.0f};

}  // namespace

// The eight captions stand against the eight views listed in PlayerBuilder::AddTour, so a view
// added or moved there needs the same change here.
void AddTourCaptions(World& world, TutorialCams& tour) {
    // By view: the opening view of the hay field, then the place after each hand-off.
    tour.captions = {"",
                     "Walk into the field to pick up hay",
                     "Pay on the pad, then bring the hay here",
                     "Pick up the milk crates",
                     "Pay on the pad, then bring the crates",
                     "Pick up the milk packs",
                     "Load the packs onto the truck",
                     "Walk over the money to collect it"};
    tour.caption =
        FarmParts::UiElementOn<Text>(world.CreateObject("TourCaption"), CAPTION_AT, CAPTION_SIZE);
}

void AddNextGoalPointer(World& world, const BuiltFarm& farm) {
    using SceneModels::Model;
    GameObject& player = *farm.player;
    NextGoalPointer& pointer = player.AddComponent<NextGoalPointer>();
    pointer.player = farm.carry;
    pointer.wallet = farm.wallet;
    pointer.truck = farm.truck;
    // Areas go in line by line as hay, crate, pack, and the fences follow after the last line. Two
    // lines and three fences give nine areas but four stations, since the hay producer is not
    // listed as a station.
    for (const BuiltLine& line : farm.lines) {
        for (const Ref<ContactedToOpen>& area : {line.hayArea, line.crateArea, line.packArea})
            pointer.areas.emplace_back(*area);
        pointer.stations.push_back(line.crateStation);
        pointer.stations.push_back(line.packStation);
    }
    for (const Ref<NewAreaOpen>& fence : farm.fences) pointer.areas.emplace_back(*fence);

    // A flat orange arrow on the ground, just outside the farmer's feet.
    const glm::vec4 orange = FarmModels::Palette::PAD_EDGE;
    GameObject& arrow = SceneModels::Child(world, player, "NextGoalArrow", {0.0f, 0.06f, 0.0f});
    GameObject& tip =
        Model(world, arrow, "Tip", Mesh::Cone, orange, {0.0f, 0.0f, 1.6f}, {0.8f, 0.6f, 0.1f});
    // A quarter turn about x lays the upright cone down to point along +z. Its scale turns with
    // it: the 0.6 becomes length along the ground and the 0.1 becomes thickness.
    tip.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    // Both parts sit off the arrow's origin along +z, so turning the arrow object swings them
    // round the farmer instead of spinning them in place.
    Model(world, arrow, "Shaft", Mesh::Box, orange, {0.0f, 0.0f, 1.05f}, {0.26f, 0.05f, 0.6f});
    arrow.SetActive(false);
    pointer.arrow = arrow;
}

}  // namespace GuideBuilder
