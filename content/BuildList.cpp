#include "content/BuildList.h"

#include <memory>

#include "content/BrokenFarmBuilder.h"
#include "content/CharacterSceneBuilder.h"
#include "content/FarmSceneBuilder.h"
#include "content/LoadingSceneBuilder.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/ServicesScene.h"

namespace BuildList {

void Register(SceneManager& scenes) {
    Register(scenes, FarmLayout::Load(FarmLayout::DefaultFile()));
}

void Register(SceneManager& scenes, const LoadedFarmLayout& loaded) {
    auto layout = std::make_shared<const LoadedFarmLayout>(loaded);
    if (!layout->layout) Log::Error("The farm layout is broken: {}", layout->error);

    // The game waits for the services' start-up before it loads.
    scenes.AddScene("Loading", [](World& world) {
        LoadingSceneBuilder::Build(world, FARM, [&world](std::function<void()> loadGame) {
            Orvane::SDK::ServicesScene::BuildServiceObjects(world, std::move(loadGame));
        });
    });
    scenes.AddScene("CharacterChoice", [layout](World& world) {
        if (layout->layout)
            CharacterSceneBuilder::Build(world, layout->layout->player.characters);
        else
            BrokenFarmBuilder::Build(world, layout->error);
    });
    scenes.AddScene("Farm", [layout](World& world) {
        if (layout->layout)
            FarmSceneBuilder::Build(world, *layout->layout);
        else
            BrokenFarmBuilder::Build(world, layout->error);
    });
    scenes.AddScene(std::string(Orvane::SDK::ServicesScene::TEST_SCENE_NAME),
                    [](World& world) { Orvane::SDK::ServicesScene::BuildTestScene(world); });
}

}  // namespace BuildList
