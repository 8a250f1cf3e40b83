/*
 * Registers the game's scenes with the scene manager, each as a function that builds its world
 * when called. The farm layout is loaded once, before the scenes are added, and the character
 * choice and the farm share that one result. If it failed to load, both build the broken-farm
 * scene with its error instead. The loading scene and the services' test scene don't depend on the
 * layout.
 */
#include "content/BuildList.h"

#include <cassert>
#include <functional>
#include <memory>
#include <string>

#include "content/CharacterSceneBuilder.h"
#include "content/FarmSceneBuilder.h"
#include "content/LoadingSceneBuilder.h"
#include "content/internal/BrokenFarmBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "services/ServicesScene.h"

namespace BuildList {

// The ad manager shows ads and paces interstitials from the farm's build index on.
using Orvane::SDK::OrvaneSDKIronSourceManager;
// Both defaults must equal FARM, so moving the farm to another build index stops the build here
// until the ad manager follows.
static_assert(FARM == OrvaneSDKIronSourceManager::DEFAULT_FIRST_AD_SCENE);
static_assert(FARM == OrvaneSDKIronSourceManager::DEFAULT_FIRST_INT_SCENE);

void Register(SceneManager& scenes) {
    Register(scenes, FarmLayout::Load(FarmLayout::DefaultFile()));
}

void Register(SceneManager& scenes, const LoadedFarmLayout& loaded, Looks looks) {
    // Both scene functions outlive this call and may run long after `loaded` is gone, so they
    // share ownership of one copy.
    auto layout = std::make_shared<const LoadedFarmLayout>(loaded);
    if (!layout->layout) Log::Error("The farm layout is broken: {}", layout->error);

    // The game waits for the services' start-up before it loads.
    [[maybe_unused]] const int loading = scenes.AddScene("Loading", [](World& world) {
        LoadingSceneBuilder::Build(world, FARM, [&world](std::function<void()> loadGame) {
            Orvane::SDK::ServicesScene::BuildServiceObjects(world, std::move(loadGame));
        });
    });
    [[maybe_unused]] const int choice = scenes.AddScene("CharacterChoice", [layout](World& world) {
        if (layout->layout)
            CharacterSceneBuilder::Build(world, layout->layout->player.characters);
        else
            BrokenFarmBuilder::Build(world, layout->error);
    });
    [[maybe_unused]] const int farm = scenes.AddScene("Farm", [layout, looks](World& world) {
        if (layout->layout)
            FarmSceneBuilder::Build(world, *layout->layout, looks);
        else
            BrokenFarmBuilder::Build(world, layout->error);
    });
    // The indices come from the order of the AddScene calls, so swapping two of them trips this.
    // Without asserts the three results are unused, hence their [[maybe_unused]].
    assert(loading == LOADING && choice == CHARACTER_CHOICE && farm == FARM &&
           "the scenes stand in the order of their build indices");
    // Comes after the three fixed scenes, so it doesn't shift their indices.
    scenes.AddScene(std::string(Orvane::SDK::ServicesScene::TEST_SCENE_NAME),
                    [](World& world) { Orvane::SDK::ServicesScene::BuildTestScene(world); });
}

}  // namespace BuildList
