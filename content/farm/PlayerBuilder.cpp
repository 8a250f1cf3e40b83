/*
 * Builds the farmer and the first-run tour in three calls that must come in order. AddPlayer makes
 * the object and its components, AddTour needs that player together with a finished line and
 * truck, and AddTourCameras turns the tour's plain camera objects into virtual cameras. The list
 * of eight views ties the tour together: index i names a camera object, the place it shows and,
 * from 1 on, a target of the guide arrow. PlayerCarry ends up holding both the tour and the arrow.
 */
#include "content/farm/PlayerBuilder.h"

#include <array>
#include <string>

#include "content/FarmSceneBuilder.h"
#include "content/farm/FarmModels.h"
#include "content/farm/SignBuilder.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Joystick.h"
#include "game/guidance/GuideArrow.h"
#include "game/guidance/TutorialCams.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerRotate.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace PlayerBuilder {
namespace {

using SceneModels::Child;
using SceneModels::Model;
namespace Palette = FarmModels::Palette;

// The arrow above the farmer that points at each of the tour's views after the first in turn.
Ref<GuideArrow> AddGuideArrow(World& world, GameObject& player,
                              const std::array<GameObject*, 8>& views) {
    // A child of the player, so it moves with the farmer and stays 2.7 above the ground point.
    GameObject& arrowObject = Child(world, player, "GuideArrow", {0.0f, 2.7f, 0.0f});
    GameObject& tip = Model(world, arrowObject, "Tip", Mesh::Cone, Palette::PAD_EDGE,
                            {0.0f, 0.0f, 0.6f}, {0.5f, 0.6f, 0.5f});
    // Lays the upright cone along +z, in line with the shaft, so the whole arrow points where its
    // object faces.
    tip.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    Model(world, arrowObject, "Shaft", Mesh::Box, Palette::PAD_EDGE, {0.0f, 0.0f, 0.05f},
          {0.18f, 0.1f, 0.7f});
    GuideArrow& arrow = arrowObject.AddComponent<GuideArrow>();
    // Index 0 is the player, whom the arrow hangs over, so it is skipped: eight views leave seven
    // targets.
    for (std::size_t i = 1; i < views.size(); ++i) arrow.followObjects.emplace_back(*views[i]);
    return arrow;
}

}  // namespace

BuiltPlayer AddPlayer(World& world, const FarmLayout::Player& layout, Ref<Joystick> joystick,
                      const FarmParts::Shared& shared) {
    GameObject& player = world.CreateObject(FarmSceneBuilder::PLAYER);
    player.tag = "Player";
    player.transform().SetLocalPosition(layout.position);
    // Child 0 is where collected money flies to, one unit above it.
    GameObject& body = Child(world, player, "Body", {0.0f, 1.0f, 0.0f});
    GameObject& stack = Child(world, player, "Stack");
    GameObject& effect = Child(world, player, "WalkFx");
    Model(world, effect, "Dust", Mesh::Sphere, Palette::PATH, {0.0f, 0.1f, -0.4f},
          {0.35f, 0.12f, 0.35f});
    // Hidden at the start; PlayerMove is given this object below as its walking effect.
    effect.SetActive(false);

    CharacterController& controller = player.AddComponent<CharacterController>();
    controller.SetRadius(layout.radius);

    PlayerCarry& carry = player.AddComponent<PlayerCarry>();
    carry.yPos = layout.yPos;
    carry.pos = layout.pos;
    // Each kind of product gets the same parent, so different products are carried in one stack.
    for (ProducerKind kind : PRODUCER_KINDS) carry.posParents[kind] = Ref<GameObject>(stack);
    carry.maximumProducts = layout.maximumProducts;
    carry.milkPackScale = layout.milkPackScale;
    carry.sound = shared.sound;
    carry.flightsSeen = shared.looks == Looks::Drawn;
    carry.maxTag = SignBuilder::AddMaxTag(world, stack, glm::vec3(0.0f));

    PlayerAnimation& animation = player.AddComponent<PlayerAnimation>();
    for (int i = 0; i < layout.characters; ++i) {
        // The body sits 1 above the player's origin and the figure 1 below the body, which puts
        // the feet back on the ground. Shirts repeat when there are more characters than colours:
        // with four shirts, character 5 wears shirt 1.
        GameObject& model = SceneModels::Figure(
            world, body, "Character" + std::to_string(i),
            Palette::SHIRTS[static_cast<std::size_t>(i) % Palette::SHIRTS.size()],
            {0.0f, -1.0f, 0.0f});
        // The pointer is used unchecked, so the object Figure returns must itself carry a
        // MeshRenderer.
        model.GetComponent<MeshRenderer>()->showThrough = true;
        // The characters all start hidden, and PlayerAnimation gets the full list along with
        // charSelect.
        model.SetActive(false);
        animation.characters.emplace_back(model);
    }
    animation.charSelect = layout.charSelect;

    // Facing added first, so that it updates first (one object's components update in the
    // order they were added) and a frame walks the way the joystick points in that frame.
    PlayerRotate& rotate = player.AddComponent<PlayerRotate>();
    rotate.joystick = joystick;
    PlayerMove& move = player.AddComponent<PlayerMove>();
    move.controller = controller;
    move.mSpeed = layout.mSpeed;
    move.anim = animation;
    move.minimumJoystick = layout.minimumJoystick;
    move.fx = effect;
    return {player, carry};
}

BuiltTour AddTour(World& world, const BuiltPlayer& player, const BuiltLine& line,
                  const StationBuilder::BuiltTruck& truck) {
    // The order is that of the production chain, and the captions in GuideBuilder follow it. The
    // hay, station, producer, truck and pile references are dereferenced here, so none of them may
    // be null.
    const std::array<GameObject*, 8> views{player.player.get(),
                                           &line.hay->gameObject(),
                                           &line.crateStation->gameObject(),
                                           &line.crates->gameObject(),
                                           &line.packStation->gameObject(),
                                           &line.packs->gameObject(),
                                           &truck.truck->gameObject(),
                                           &truck.pile->gameObject()};
    TutorialCams& tour = world.CreateObject("TutorialCams").AddComponent<TutorialCams>();
    BuiltTour built;
    for (std::size_t i = 0; i < views.size(); ++i) {
        GameObject& camera = world.CreateObject("TourCam" + std::to_string(i));
        // Just the player's own camera object starts active.
        if (i > 0) camera.SetActive(false);
        // A camera and its view are added in the same step, which keeps both lists equally long;
        // AddTourCameras relies on that when it uses one index for both.
        tour.cams.emplace_back(camera);
        built.views.emplace_back(*views[i]);
    }
    // Finds the component AddPlayer added, so the player has to be complete by now.
    tour.playerMove = player.player->GetComponent<PlayerMove>();
    Ref<GuideArrow> arrow = AddGuideArrow(world, *player.player, views);
    player.carry->tutorialCams = tour;
    player.carry->arrow = arrow;
    built.tour = tour;
    built.arrow = arrow;
    return built;
}

// Meant to run once for a tour, since each call adds another VirtualCamera to the same objects.
void AddTourCameras(const BuiltTour& tour) {
    const std::vector<Ref<GameObject>>& cameras = tour.tour->cams;
    // Each camera stands high behind its place, about 50 degrees down; the tour's views are off
    // until shown.
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        VirtualCamera& camera = cameras[i]->AddComponent<VirtualCamera>();
        // The player's camera stands lowest, so that it shows whenever no view of the tour does.
        camera.priority = i == 0 ? 0 : 20;
        camera.follow = tour.views[i];
        // The slopes are nearly equal, 17 over 13 and 12 over 9, but the tour's cameras are
        // closer: 15 units from their place against about 21 for the player's.
        camera.followOffset =
            i == 0 ? glm::vec3(0.0f, 17.0f, -13.0f) : glm::vec3(0.0f, 12.0f, -9.0f);
        camera.lookAt = tour.views[i];
    }
}

}  // namespace PlayerBuilder
