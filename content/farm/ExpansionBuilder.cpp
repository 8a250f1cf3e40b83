/*
 * Builds the stations where a watched ad buys something, and wires each one to its dialog. A
 * station is made first, then a dialog whose buttons call back into it, and last the station is
 * given the dialog's window and the player. The callbacks hold a Ref to the station, so a press
 * after it has gone does nothing. The hiring post also receives its workers, built complete but
 * switched off, each with the list of areas its hire depends on.
 */
#include "content/farm/ExpansionBuilder.h"

#include <array>
#include <functional>
#include <string>

#include "content/farm/FarmModels.h"
#include "content/scenery/FarmDetail.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/OfferDialog.h"
#include "game/expansion/Upgrade.h"
#include "game/expansion/WorkersManager.h"
#include "game/feedback/PatrolControl.h"
#include "game/feedback/PatrolPath.h"
#include "game/player/PlayerCarry.h"
#include "game/player/WorkerAnimations.h"

namespace ExpansionBuilder {
namespace {

using FarmModels::Standing;
using FarmModels::WorldText;
using FarmParts::AddTrigger;
using FarmParts::UiElementOn;
using SceneModels::Child;
using SceneModels::Model;
namespace Palette = FarmModels::Palette;

// How each kind of upgrade station looks and what it offers, in the order of the kinds.
struct UpgradeLook {
    // Colours both the face of the pad and the board on its pillar.
    glm::vec4 pad;
    const char* title;
    const char* dialogTitle;
    const char* offer;
    const char* next;  // what the next level gives, on the pad
};
// AddUpgrade indexes this table with the kind's number, so the rows must keep the order of the
// kinds. The size follows UPGRADE_KIND_NAMES: a new name without a row here still compiles, but
// leaves that row's texts null, and they cannot be turned into strings.
const std::array<UpgradeLook, UPGRADE_KIND_NAMES.size()> UPGRADE_LOOKS = {{
    {Palette::HAY, "Faster hay", "Faster hay", "Watch an ad and the hay grows\n0.1 s faster",
     "Next: hay 0.1 s faster"},
    {Palette::MONEY, "Pack price", "More money per pack", "Watch an ad and every pack\npays 1 more",
     "Next: +$1 a pack"},
}};

// A dialog in the middle of the screen, hidden (scale 0) until its station opens it; its two
// buttons answer `choose` with true (watch the ad) or false (close). Its parts shrink towards
// its centre, so it grows and shrinks as one panel, which hides the joystick while it shows.
OfferDialog& Dialog(World& world, const std::string& name, const std::string& title,
                    const std::string& offer, const std::function<void(bool)>& choose) {
    GameObject& window = world.CreateObject(name);
    window.transform().SetLocalScale(glm::vec3(0.0f));
    OfferDialog& dialog = window.AddComponent<OfferDialog>();
    // Everything is placed from this point: the title lands at y 640, the offer at 820 and the
    // buttons at 1010 and 1150. The same point is the pivot of each part, so moving it moves the
    // whole dialog.
    const glm::vec2 centre{540.0f, 900.0f};
    auto part = [&](auto& element) -> auto& {
        element.pivot = centre;
        return element;
    };
    Image& panel =
        part(UiElementOn<Image>(Child(world, window, "Panel"), centre, {880.0f, 760.0f}));
    panel.color = Palette::PANEL;
    dialog.panel = panel;
    Text& heading = part(UiElementOn<Text>(Child(world, window, "Title"),
                                           centre + glm::vec2(0, -260), {800.0f, 110.0f}));
    heading.text = title;
    heading.color = Palette::INK;
    Text& body = part(
        UiElementOn<Text>(Child(world, window, "Offer"), centre + glm::vec2(0, -80), {800, 160}));
    body.text = offer;
    body.color = Palette::INK;
    struct Choice {
        const char* name;
        const char* label;
        glm::vec4 color;
        bool watch;
    };
    for (const Choice& choice : {Choice{"Watch", "Watch ad", Palette::GREEN_BUTTON, true},
                                 Choice{"Close", "No thanks", Palette::GREY_BUTTON, false}}) {
        GameObject& object = Child(world, window, choice.name);
        glm::vec2 at = centre + glm::vec2(0.0f, choice.watch ? 110.0f : 250.0f);
        glm::vec2 size = choice.watch ? glm::vec2{600.0f, 130.0f} : glm::vec2{420.0f, 100.0f};
        // The image, the text and the button share one object and one rectangle, so the area that
        // takes the tap is the area that is drawn.
        part(UiElementOn<Image>(object, at, size)).color = choice.color;
        part(UiElementOn<Text>(object, at, size)).text = choice.label;
        // Both captures are copies, because the listener runs long after the loop's choice and the
        // caller's function object are gone.
        part(UiElementOn<Button>(object, at, size)).onClick.AddListener([choose, choice] {
            choose(choice.watch);
        });
    }
    return dialog;
}

// A round pad with a pillar that shows what the station gives, and its level above it.
GameObject& StationPad(World& world, const std::string& name, const FarmLayout::Area& area,
                       glm::vec4 mark) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetLocalPosition(area.position);
    AddTrigger(object, area.trigger);
    Standing(world, object, "Pad", Mesh::Cylinder, Palette::PAD_EDGE, glm::vec3(0.0f),
             {area.trigger.x, 0.05f, area.trigger.y});
    // The face is 0.4 narrower than the edge and raised by 0.01. For a trigger 3 wide that leaves
    // a rim of 0.2 all round, and the tops, at 0.05 and 0.06, never share a plane and flicker.
    Standing(world, object, "Face", Mesh::Cylinder, mark, {0.0f, 0.01f, 0.0f},
             {area.trigger.x - 0.4f, 0.05f, area.trigger.y - 0.4f});
    // The pillar stands just past the trigger's far edge, so it leaves the pad free: a depth of 3
    // puts its middle at z 1.8, and its near side at 1.65.
    GameObject& pillar = Standing(world, object, "Pillar", Mesh::Box, Palette::WOOD,
                                  {0.0f, 0.0f, area.trigger.y * 0.5f + 0.3f}, {0.3f, 1.8f, 0.3f});
    // As a child of the scaled pillar the board is measured in fractions of it: 3.0 of 0.3 is 0.9
    // wide, and 0.35 of 1.8 is 0.63 above the pillar's middle.
    Model(world, pillar, "Board", Mesh::Box, mark, {0.0f, 0.35f, 0.0f}, {3.0f, 0.35f, 0.4f});
    return object;
}

// The yellow "AD" badge over a station that a watched ad pays for.
GameObject& AdBadge(World& world, GameObject& station) {
    GameObject& badge = Child(world, station, "AdBadge", {0.0f, 3.6f, 0.0f});
    Model(world, badge, "Icon", Mesh::Box, Palette::BADGE, glm::vec3(0.0f), {0.9f, 0.6f, 0.12f});
    // The label sits 0.1 from the icon's middle, and the icon is only 0.06 deep on that side, so
    // the text stands clear of the box.
    WorldText(world, badge, "Label", {0.0f, 0.0f, -0.1f}, "AD", 60.0f, Palette::INK);
    return badge;
}

// A hired worker: carries by itself along its route; off until hired. On a farm nobody draws,
// its hand-offs set no arcs on the way.
WorkerStup AddWorker(World& world, const FarmLayout::Worker& layout, int index, Looks looks) {
    const std::string name = "Worker" + std::to_string(index);
    // The route is an object of its own, not a child of the worker, because waypoints under the
    // worker would move along with it.
    GameObject& route = world.CreateObject(name + "Route");
    for (std::size_t i = 0; i < layout.route.size(); ++i)
        Child(world, route, "Waypoint" + std::to_string(i), layout.route[i]);
    PatrolPath& path = route.AddComponent<PatrolPath>();
    route.SetActive(false);

    GameObject& worker = world.CreateObject(name);
    worker.tag = "HelpWorker";
    // The worker starts on the last waypoint, so a layout's route must hold at least one point.
    worker.transform().SetLocalPosition(layout.route.back());
    CapsuleCollider& body = worker.AddComponent<CapsuleCollider>();
    body.SetTrigger(true);
    body.SetRadius(0.4f);
    GameObject& stack = Child(world, worker, "Stack");
    GameObject& figure = SceneModels::Figure(world, worker, "Figure", Palette::WORKER_SHIRT);
    FarmDetail::WorkerCap(world, figure);
    WorkerAnimations& animation = figure.AddComponent<WorkerAnimations>();
    animation.anim = figure.GetComponent<Animator>();
    PlayerCarry& carry = worker.AddComponent<PlayerCarry>();
    carry.isWorker = true;
    carry.yPos = {0.5f, 0.5f, 0.6f};
    // The three slots share one offset and, below, one parent, so whatever the worker carries is
    // stacked in the same place.
    carry.pos = {glm::vec3(0.0f, 1.0f, -0.5f), glm::vec3(0.0f, 1.0f, -0.5f),
                 glm::vec3(0.0f, 1.0f, -0.5f)};
    carry.posParents = {Ref<GameObject>(stack), Ref<GameObject>(stack), Ref<GameObject>(stack)};
    carry.maximumProducts = {6, 5, 5};
    carry.milkPackScale = glm::vec3(0.8f);
    carry.flightsSeen = looks == Looks::Drawn;
    NavMeshAgent& agent = worker.AddComponent<NavMeshAgent>();
    // The agent and the patrol each keep a speed of their own; both are set from the layout so
    // that they agree.
    agent.speed = layout.speed;
    PatrolControl& patrol = worker.AddComponent<PatrolControl>();
    patrol.speed = layout.speed;
    patrol.patrolPath = path;
    patrol.dwellTime = {layout.dwell.x, layout.dwell.y};
    // Switched off only after every component is added and filled in, so the worker is complete
    // when it is switched on.
    worker.SetActive(false);
    return {worker, route};
}

}  // namespace

BuiltUpgrade AddUpgrade(World& world, const FarmLayout::UpgradeStation& layout,
                        Ref<GameObject> player, const FarmParts::Shared& shared) {
    const UpgradeLook& look = UPGRADE_LOOKS[static_cast<std::size_t>(layout.kind)];
    const std::string name(NameOf(layout.kind));
    GameObject& object = StationPad(world, name + "Upgrade", layout.area, look.pad);
    Upgrade& upgrade = object.AddComponent<Upgrade>();
    Ref<Upgrade> target(upgrade);
    // The kind's name, without the suffix that the object and the dialog carry, is what the
    // station itself gets.
    upgrade.upgradeObjects = name;
    WorldText(world, object, "Title", {0.0f, 2.8f, 0.0f}, look.title, 70.0f);
    upgrade.levelText = WorldText(world, object, "Level", {0.0f, 2.2f, 0.0f}, "", 80.0f);
    upgrade.nextText = WorldText(world, object, "Next", {0.0f, 1.7f, 0.0f}, look.next, 52.0f);
    AdBadge(world, object);
    upgrade.confettiFX = shared.templates.confetti;
    upgrade.sound = shared.sound;
    OfferDialog& dialog =
        Dialog(world, name + "UpgradeDialog", look.dialogTitle, look.offer, [target](bool watch) {
            if (Upgrade* station = target.get()) station->PlayerAction(watch);
        });
    // The dialog needs the station for its buttons and the station needs the dialog's window, so
    // this half of the link can only be made once both exist.
    upgrade.window = dialog.gameObject();
    upgrade.player = player;
    return {target, dialog};
}

BuiltHiringPost AddHiringPost(World& world, const FarmLayout& farm, Ref<GameObject> player,
                              const std::vector<Ref<ContactedToOpen>>& areas,
                              const FarmParts::Shared& shared) {
    const FarmLayout::HiringPost& layout = farm.hiringPost;
    GameObject& object = StationPad(world, "HiringPost", layout.area, Palette::SHIRTS[1]);
    WorkersManager& post = object.AddComponent<WorkersManager>();
    Ref<WorkersManager> target(post);
    WorldText(world, object, "Title", {0.0f, 2.8f, 0.0f}, "Helpers", 70.0f);
    post.infoText = WorldText(world, object, "Info", {0.0f, 2.1f, 0.0f}, "", 60.0f);
    GameObject& badge = AdBadge(world, object);
    // The badge starts hidden here, unlike the one on an upgrade station, and the post keeps a
    // reference to it.
    badge.SetActive(false);
    post.adIcon = badge;
    post.confettiFX = shared.templates.confetti;
    post.sound = shared.sound;
    OfferDialog& dialog = Dialog(world, "HireDialog", "Hire a helper",
                                 "Watch an ad and a helper carries\nhay, crates and packs for you",
                                 [target](bool watch) {
                                     if (WorkersManager* hiring = target.get())
                                         hiring->PlayerAction(watch);
                                 });
    post.window = dialog.gameObject();
    post.player = player;
    // Each pass adds one worker and one entry of _setups, so index i means the same helper in both
    // lists; skipping either push would shift the conditions of the later ones.
    for (std::size_t i = 0; i < layout.workers.size(); ++i) {
        post.workers.push_back(
            AddWorker(world, layout.workers[i], static_cast<int>(i), shared.looks));
        Setups condition;
        // Gathers the areas whose id the layout names. An empty hireAfter gives an empty list, and
        // an id that matches no area adds nothing and raises no error. Each area is read through
        // its reference, so this has to run while all of them still exist.
        for (const std::string& id : layout.workers[i].hireAfter)
            for (const Ref<ContactedToOpen>& area : areas)
                if (area->id == id) condition.contactedScripts.push_back(area);
        post._setups.push_back(std::move(condition));
    }
    return {target, dialog};
}

}  // namespace ExpansionBuilder
