/*
 * Assembles a whole farm in the given world from a checked layout and collects what it made in one
 * BuiltFarm. The order of the steps carries the data: the UI and the shared parts come first
 * because the later builders take the joystick, the texts and the shared parts as arguments. The
 * lines, truck and fences follow, then the player, and then the upgrades and the hiring post,
 * which need that player. The looks come last because they are handed the filled farm and the
 * tour.
 */
#include "content/FarmSceneBuilder.h"

#include <string>
#include <vector>

#include "content/farm/ExpansionBuilder.h"
#include "content/farm/FarmHandle.h"
#include "content/farm/FarmParts.h"
#include "content/farm/GuideBuilder.h"
#include "content/farm/PayInAreaBuilder.h"
#include "content/farm/PlayerBuilder.h"
#include "content/farm/PropBuilder.h"
#include "content/farm/StationBuilder.h"
#include "content/farm/UiBuilder.h"
#include "content/scenery/FarmLooks.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/feedback/SoundOnOff.h"
#include "game/guidance/TutorialCams.h"
#include "game/production/MoneyManager.h"

namespace FarmSceneBuilder {
namespace {

// Every station's area, line by line in chain order: the areas a hire can wait for.
std::vector<Ref<ContactedToOpen>> StationAreas(const std::vector<BuiltLine>& lines) {
    std::vector<Ref<ContactedToOpen>> areas;
    for (const BuiltLine& line : lines)
        for (const Ref<ContactedToOpen>& area : {line.hayArea, line.crateArea, line.packArea})
            areas.push_back(area);
    return areas;
}

}  // namespace

// The line counts from 0, so index 2 gives "HayProducer3".
std::string Numbered(const char* name, int line) {
    return line == 0 ? std::string(name) : name + std::to_string(line + 1);
}

BuiltFarm Build(World& world, const FarmLayout& layout, Looks looks) {
    BuiltFarm farm;
    UiBuilder::BuiltUi ui = UiBuilder::AddUi(world);
    farm.joystick = ui.joystick;
    MoneyManager& wallet = world.CreateObject(WALLET).AddComponent<MoneyManager>();
    wallet.startMoney = layout.startMoney;
    wallet.moneyText = ui.walletText;
    farm.wallet = wallet;

    FarmParts::Shared shared = FarmParts::AddShared(world, layout.products, looks);
    ui.soundSwitch->sound = shared.sound;
    farm.levels = shared.levels;

    PropBuilder::AddGround(world, layout);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // The index goes along with the line, so that a builder can tell the lines apart. Lines
        // after the first get a null timer text.
        const FarmLayout::Line& line = layout.lines[i];
        // The hay timer shows the first line's producer.
        farm.lines.push_back(LineBuilder::AddLine(world, line.hayProducer, line.milkCrateStation,
                                                  line.milkPackStation, static_cast<int>(i),
                                                  i == 0 ? ui.timerText : nullptr, shared));
    }
    StationBuilder::BuiltTruck truck = StationBuilder::AddTruck(world, layout, shared.templates);
    farm.truck = truck.truck;
    farm.pile = truck.pile;
    for (std::size_t i = 0; i < layout.fences.size(); ++i)
        farm.fences.push_back(
            PayInAreaBuilder::AddFence(world, layout.fences[i], static_cast<int>(i), shared));

    PlayerBuilder::BuiltPlayer player =
        PlayerBuilder::AddPlayer(world, layout.player, ui.joystick, shared);
    farm.player = player.player;
    farm.carry = player.carry;
    // The dialogs gather in farm.dialogs in layout order, and the one of the hiring post is added
    // after them.
    for (const FarmLayout::UpgradeStation& station : layout.upgrades) {
        ExpansionBuilder::BuiltUpgrade upgrade =
            ExpansionBuilder::AddUpgrade(world, station, player.player, shared);
        farm.upgrades.push_back(upgrade.upgrade);
        farm.dialogs.push_back(upgrade.dialog);
    }
    // StationAreas reads farm.lines, so this must stay below the loop that fills it.
    ExpansionBuilder::BuiltHiringPost hiring = ExpansionBuilder::AddHiringPost(
        world, layout, player.player, StationAreas(farm.lines), shared);
    farm.post = hiring.post;
    farm.dialogs.push_back(hiring.dialog);
    // Taking front() needs at least one line, a rule the layout keeps.
    PlayerBuilder::BuiltTour tour =
        PlayerBuilder::AddTour(world, player, farm.lines.front(), truck);
    GuideBuilder::AddTourCaptions(world, *tour.tour);
    if (looks == Looks::Drawn) FarmLooks::Add(world, layout, farm, tour);
    // The handle is given the farm only here, once every field above has been set.
    world.CreateObject("Farm").AddComponent<FarmHandle>().farm = farm;
    return farm;
}

}  // namespace FarmSceneBuilder
