/*
 * Assembles one line and returns references to its parts for the builders that run later. Each
 * step first makes an Opening, which says what a station shows, produces and permits once it is
 * paid for, and then passes it to AddStationArea, which wires it to a pad. An Opening must
 * therefore be complete before its area is added, because the area takes over its list of shown
 * objects at that moment. The line number goes into the object names, so the parts of several
 * lines can be told apart.
 */
#include "content/farm/LineBuilder.h"

#include "content/FarmSceneBuilder.h"
#include "content/farm/FarmModels.h"
#include "content/farm/PayInAreaBuilder.h"
#include "content/farm/SignBuilder.h"
#include "content/farm/StationBuilder.h"
#include "content/scenery/FarmDetail.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/player/FarmerAnimation.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"

namespace LineBuilder {

BuiltLine AddLine(World& world, const FarmLayout::HayProducer& hayLayout,
                  const FarmLayout::MilkCrateStation& crateLayout,
                  const FarmLayout::InputStation& packLayout, int line, Ref<Text> timerText,
                  const FarmParts::Shared& shared) {
    using FarmSceneBuilder::Numbered;
    using PayInAreaBuilder::AddStationArea;
    namespace Palette = FarmModels::Palette;
    const FarmParts::Templates& t = shared.templates;
    BuiltLine built;
    StationBuilder::Opening hay =
        StationBuilder::AddHayProducer(world, hayLayout, line, timerText, t);
    built.hay = hay.producer;
    // front() needs a list that is not empty, and the machine has to be its first entry.
    built.hayMachine = hay.shown.front();
    built.hayArea = AddStationArea(world, Numbered("HayArea", line), hayLayout.payIn, hay,
                                   SignBuilder::Opens::HayField, shared);

    StationBuilder::Opening crates = StationBuilder::AddInputStation(
        world, crateLayout.station, Numbered(FarmSceneBuilder::MILK_CRATE_STATION, line),
        Numbered(FarmSceneBuilder::MILK_CRATE_PRODUCER, line), "MilkCrateProducer", t.milkCrate,
        Palette::CRATE);
    FarmerAnimation& crateFarmer = StationBuilder::Farmer(world, Numbered("MilkCrateFarmer", line),
                                                          crateLayout.farmer, Palette::SHIRTS[3]);
    // The animation sits on the figure, and the figure's parent is the holder. Hiding the holder
    // hides the farmer and whatever else hangs from it, and the figure's own active flag stays as
    // it was.
    GameObject& crateFarmerHolder = crateFarmer.gameObject().transform().parent()->gameObject();
    crateFarmerHolder.SetActive(false);
    // The permit gets the figure itself and not the holder, because that is the object that
    // carries the FarmerAnimation.
    crates.permit->farmerAnim = crateFarmer.gameObject();
    // The holder must join the list before AddStationArea below copies it; added later, the farmer
    // would stay hidden when the barn opens.
    crates.shown.emplace_back(crateFarmerHolder);
    FarmDetail::Cows(world, *crates.shown.front(), {-5.3f, 0.0f, 0.2f});
    built.crateArea =
        AddStationArea(world, Numbered("MilkCrateArea", line), crateLayout.station.payIn, crates,
                       SignBuilder::Opens::CrateBarn, shared);
    built.crateStation = crates.permit;
    built.crates = crates.producer;

    StationBuilder::Opening packs = StationBuilder::AddInputStation(
        world, packLayout, Numbered(FarmSceneBuilder::MILK_PACK_STATION, line),
        Numbered(FarmSceneBuilder::MILK_PACK_PRODUCER, line), "MilkPackProducer", t.milkPack,
        Palette::PACK);
    built.packArea = AddStationArea(world, Numbered("MilkPackArea", line), packLayout.payIn, packs,
                                    SignBuilder::Opens::Dairy, shared);
    built.packStation = packs.permit;
    built.packs = packs.producer;
    return built;
}

}  // namespace LineBuilder
