/*
 * Fills a world with the opening view and gets the load of the game scene under way. Build places
 * the scenery and camera, then the texts and the bar, and last the loader that holds the bar and
 * the scene index. The callback that starts the load goes either to the caller's wait function or
 * to a start event on the loader, not to both.
 */
#include "content/LoadingSceneBuilder.h"

#include <string>

#include "content/SceneModels.h"
#include "content/internal/StartEvent.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/LoadingScene.h"

namespace LoadingSceneBuilder {
namespace {

namespace Palette = SceneModels::Palette;
using SceneModels::Figure;
using SceneModels::Model;

void Tree(World& world, glm::vec3 at, float height) {
    Model(world, "Trunk", Mesh::Cylinder, {0.55f, 0.37f, 0.22f, 1.0f}, at + glm::vec3(0, 0.5f, 0),
          {0.35f, 1.0f, 0.35f});
    // The cone is centred half its height above the trunk's top at 1.0, so it rests there: a
    // height of 2.4 gives a centre of 2.2 and a tip at 3.4.
    Model(world, "Leaves", Mesh::Cone, {0.22f, 0.62f, 0.28f, 1.0f},
          at + glm::vec3(0, 1.0f + height * 0.5f, 0), {1.8f, height, 1.8f});
}

// The farm the game opens on: a barn with its silo, trees, hay and the farmer waiting.
void Scenery(World& world) {
    // Its top face lies at y = 0, the level the other solids are stacked from.
    Model(world, "Ground", Mesh::Box, Palette::GRASS, {0, -0.1f, 0}, {80, 0.2f, 80});
    Model(world, "Path", Mesh::Box, Palette::PATH, {0, 0.01f, 0}, {2.2f, 0.02f, 12});
    Model(world, "Barn", Mesh::Box, {0.85f, 0.26f, 0.22f, 1.0f}, {0, 1.5f, 5.5f}, {5, 3, 3.5f});
    Model(world, "Roof", Mesh::Box, Palette::ROOF, {0, 3.2f, 5.5f}, {5.6f, 0.4f, 4});
    // The barn's front face is at z = 5.5 - 1.75 = 3.75. The door spans 3.68 to 3.76, so it stands
    // out from the wall instead of being hidden in it.
    Model(world, "BarnDoor", Mesh::Box, {1.0f, 0.96f, 0.88f, 1.0f}, {0, 1.0f, 3.72f},
          {1.6f, 2, 0.08f});
    Model(world, "Silo", Mesh::Cylinder, {0.78f, 0.80f, 0.84f, 1.0f}, {4, 2.2f, 6}, {2, 4.4f, 2});
    Model(world, "SiloTop", Mesh::Cone, {0.40f, 0.55f, 0.85f, 1.0f}, {4, 5.0f, 6},
          {2.3f, 1.2f, 2.3f});
    for (float x : {-3.2f, -2.2f})
        Model(world, "Hay", Mesh::Box, Palette::HAY, {x, 0.3f, 1.8f}, {0.8f, 0.6f, 0.6f});
    // The lower bales end at 0.6, so this one, centred at 0.9, sits across the gap between them.
    Model(world, "Hay", Mesh::Box, Palette::HAY, {-2.7f, 0.9f, 1.8f}, {0.8f, 0.6f, 0.6f});
    Tree(world, {-5.0f, 0, 3.0f}, 2.4f);
    Tree(world, {-4.0f, 0, 8.0f}, 3.0f);
    Tree(world, {6.5f, 0, 2.0f}, 2.2f);
    Tree(world, {-6.5f, 0, -3.0f}, 2.6f);
    Tree(world, {5.5f, 0, -4.0f}, 2.0f);

    GameObject& farmer = Figure(world, "Farmer", Palette::SHIRTS[0], {1.6f, 0, 1.5f});
    farmer.transform().SetLocalRotation(glm::angleAxis(glm::radians(200.0f), glm::vec3(0, 1, 0)));

    // Seen from low down the lane, with the sky above the barn for the title.
    GameObject& look = world.CreateObject("CameraTarget");
    look.transform().SetLocalPosition({0.0f, 2.6f, 4.0f});
    GameObject& camera = world.CreateObject("LoadingCamera");
    camera.transform().SetLocalPosition({0.0f, 4.6f, -15.0f});
    camera.AddComponent<VirtualCamera>().lookAt = look;
}

void Label(World& world, const std::string& name, const std::string& words, glm::vec2 at,
           glm::vec2 size) {
    Text& text = world.CreateObject(name).AddComponent<Text>();
    text.text = words;
    text.position = at;
    text.size = size;
}

}  // namespace

void Build(World& world, int gameScene, const LoadWhenReady& waitFor) {
    Scenery(world);
    Label(world, "Title", "Milk Farm", {540.0f, 330.0f}, {900.0f, 220.0f});
    Label(world, "LoadingText", "Loading...", {540.0f, 1500.0f}, {600.0f, 90.0f});

    Slider& bar = world.CreateObject("LoadingBar").AddComponent<Slider>();
    bar.position = {540.0f, 1600.0f};
    bar.size = {800.0f, 48.0f};

    GameObject& loader = world.CreateObject("LoadingScene");
    LoadingScene& loading = loader.AddComponent<LoadingScene>();
    // Set before the callback is handed out, since the wait function may call it at once.
    loading.slider = bar;
    loading.gameScene = gameScene;

    // The callback can outlive this scene, so it holds a Ref and does nothing once the component
    // is gone.
    Ref<LoadingScene> target(loading);
    auto loadGame = [target] {
        if (LoadingScene* scene = target.get()) scene->LoadGameScene();
    };
    // An empty function tests false. Returning here keeps the start event from starting a second
    // load.
    if (waitFor) {
        waitFor(loadGame);
        return;
    }
    loader.AddComponent<StartEvent>().onStart.AddListener(loadGame);
}

}  // namespace LoadingSceneBuilder
