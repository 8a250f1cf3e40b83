/*
 * Dresses a farm that is already built, by handing its layout, its built parts and its tour to the
 * scenery, camera and screen builders in turn.
 */
#include "content/scenery/FarmLooks.h"

#include "content/farm/GuideBuilder.h"
#include "content/farm/HudBuilder.h"
#include "content/farm/PropBuilder.h"
#include "content/scenery/Countryside.h"
#include "content/scenery/FarmDetail.h"
#include "content/view/FarmViewSetup.h"
#include "engine/core/World.h"
#include "game/guidance/TutorialCams.h"
#include "game/production/ProduceObject.h"

namespace FarmLooks {

// Each line must have its hay machine and hay producer, and the tour at least one camera, since
// all are dereferenced unchecked.
void Add(World& world, const FarmLayout& layout, const BuiltFarm& farm,
         const PlayerBuilder::BuiltTour& tour) {
    PlayerBuilder::AddTourCameras(tour);
    HudBuilder::AddProgress(world, farm);
    // Each hay field lies beside its producer's machine, so it shows when the machine does.
    for (const BuiltLine& line : farm.lines)
        FarmDetail::HayField(world, *line.hayMachine, {-5.0f, 0.0f, -2.6f}, {2.6f, 4.4f},
                             *line.hay);
    // The tour's first camera becomes the player's framing view; the stations must exist by now,
    // as they are collected here.
    FarmViewSetup::Add(world, *tour.tour->cams.front(), *farm.player);
    for (const FarmLayout::Prop& prop : layout.props) PropBuilder::AddProp(world, prop);
    Countryside::Add(world, layout);
    GuideBuilder::AddNextGoalPointer(world, farm);
}

}  // namespace FarmLooks
