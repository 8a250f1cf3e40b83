/*
 * Builds the places where the player pays to open something. Each has a trigger box, a pad with a
 * price sign and an icon, and an area component that PayInOn fills. For a station the closed state
 * is a separate site object with its own blocker and rails, so that it can be closed on its own
 * while the area object remains. A fence keeps its blocker, trigger, rails and pad on or under one
 * object, and shifts the trigger to where the pad lies. Pad and sign are made before the
 * component, since it refers to both.
 */
#include "content/farm/PayInAreaBuilder.h"

#include "content/farm/FarmModels.h"
#include "content/farm/SignBuilder.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/NewAreaOpen.h"

namespace PayInAreaBuilder {
namespace {

using FarmModels::Pad;
using FarmModels::Standing;
using FarmModels::WorldText;
using FarmParts::AddBlocker;
using FarmParts::AddTrigger;
namespace Palette = FarmModels::Palette;

// Sets the fields that the two area types have in common. It is a template because it works by
// member names: a type used as Area must have each field assigned here. What is special to one
// type is set by the caller afterwards.
template <typename Area>
Area& PayInOn(GameObject& object, const FarmLayout::PayIn& payIn, const FarmParts::Shared& shared,
              GameObject& pad, Text& sign) {
    Area& area = object.AddComponent<Area>();
    area.price = payIn.price;
    area.priceText = sign;
    area.openFX = shared.templates.confetti;
    // The bills that fly into the pad at a payment are only for the eye.
    if (shared.looks == Looks::Drawn) area.billFX = SignBuilder::BillPrefab();
    area.pad = pad;
    area.id = payIn.id;
    area.sound = shared.sound;
    area.levelManager = shared.levels;
    return area;
}

}  // namespace

// The Opening is read while this runs, so later changes to its list of shown objects do not reach
// the area.
Ref<ContactedToOpen> AddStationArea(World& world, const std::string& name,
                                    const FarmLayout::PayIn& payIn,
                                    const StationBuilder::Opening& opening,
                                    SignBuilder::Opens opens, const FarmParts::Shared& shared) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetLocalPosition(payIn.pad.position);
    AddTrigger(object, payIn.pad.trigger);
    GameObject& pad = Pad(world, object, payIn.pad.trigger);
    Text& sign = WorldText(world, pad, "Price", {0.0f, 0.3f, 0.0f}, "", 90.0f);
    SignBuilder::AddPadIcon(world, pad, payIn.pad.trigger, opens);

    // Until it opens, the station is fenced off as a building site.
    GameObject& site = world.CreateObject(name + "Site");
    site.transform().SetLocalPosition(opening.blockedCentre);
    BoxCollider& blocker = AddBlocker(site, opening.blockedSize);
    // One pass lays a rail along x and one along z, each on its own side of the site. For a site
    // of 6 by 4 that gives rails 6 long at z -2 and 2, and rails 4 long at x -3 and 3.
    for (float side : {-0.5f, 0.5f}) {
        Standing(world, site, "Rail", Mesh::Box, Palette::WOOD,
                 {0.0f, 0.5f, side * opening.blockedSize.y}, {opening.blockedSize.x, 0.15f, 0.1f});
        Standing(world, site, "Rail", Mesh::Box, Palette::WOOD,
                 {side * opening.blockedSize.x, 0.5f, 0.0f}, {0.1f, 0.15f, opening.blockedSize.y});
    }

    ContactedToOpen& area = PayInOn<ContactedToOpen>(object, payIn, shared, pad, sign);
    area.openObjects = opening.shown;
    // The blocker is on the site object, so closing the site concerns the solid box as well as the
    // rails.
    area.closeObjects = {Ref<GameObject>(pad), Ref<GameObject>(site)};
    area.produceObject = opening.producer;
    area.producePermit = opening.permit;
    // The area receives both the box that bars the site and the trigger of the working station, so
    // it can reach each of them when the station opens.
    area.colliders = {Ref<Collider>(blocker), opening.workingTrigger};
    return area;
}

Ref<NewAreaOpen> AddFence(World& world, const FarmLayout::Fence& layout, int index,
                          const FarmParts::Shared& shared) {
    GameObject& object = world.CreateObject("Fence" + std::to_string(index));
    object.transform().SetLocalPosition(layout.position);
    AddBlocker(object, layout.size);
    BoxCollider& trigger = AddTrigger(object, layout.payIn.pad.trigger);
    // The pad's position and the fence's are given in the same space, but a collider's centre is
    // relative to its object. A fence at z 10 with its pad at z 7 gets a centre of -3 along z.
    trigger.SetCenter(layout.payIn.pad.position - layout.position);
    // The longer side gives the direction of the rails; a square layout counts as running along x.
    bool alongX = layout.size.x >= layout.size.y;
    float length = alongX ? layout.size.x : layout.size.y;
    glm::vec3 rail = alongX ? glm::vec3{length, 0.12f, 0.12f} : glm::vec3{0.12f, 0.12f, length};
    Standing(world, object, "RailLow", Mesh::Box, Palette::WOOD, {0.0f, 0.35f, 0.0f}, rail);
    Standing(world, object, "RailHigh", Mesh::Box, Palette::WOOD, {0.0f, 0.8f, 0.0f}, rail);
    // Posts start at one end and stand 2 apart. A length of 8 gives five, from -4 to 4; a length
    // of 7 gives four, the last at 2.5.
    for (float along = -length * 0.5f; along <= length * 0.5f; along += 2.0f) {
        glm::vec3 at = alongX ? glm::vec3{along, 0.0f, 0.0f} : glm::vec3{0.0f, 0.0f, along};
        Standing(world, object, "Post", Mesh::Box, Palette::WOOD, at, {0.18f, 1.1f, 0.18f});
    }
    GameObject& pad = Pad(world, object, layout.payIn.pad.trigger);
    // Taken from the trigger, so that the visible pad and the box that detects the player stay in
    // the same spot.
    pad.transform().SetLocalPosition(trigger.center());
    Text& sign = WorldText(world, pad, "Price", {0.0f, 0.3f, 0.0f}, "", 90.0f);
    SignBuilder::AddPadIcon(world, pad, layout.payIn.pad.trigger, SignBuilder::Opens::Land);
    return PayInOn<NewAreaOpen>(object, layout.payIn, shared, pad, sign);
}

}  // namespace PayInAreaBuilder
