#include "content/LoadingSceneBuilder.h"

#include "content/StartEvent.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "game/flow/LoadingScene.h"

namespace LoadingSceneBuilder {

void Build(World& world, int gameScene, const LoadWhenReady& waitFor) {
    Slider& bar = world.CreateObject("LoadingBar").AddComponent<Slider>();
    bar.position = {540.0f, 1600.0f};
    bar.size = {800.0f, 48.0f};

    GameObject& loader = world.CreateObject("LoadingScene");
    LoadingScene& loading = loader.AddComponent<LoadingScene>();
    loading.slider = bar;
    loading.gameScene = gameScene;

    Ref<LoadingScene> target(loading);
    auto loadGame = [target] {
        if (LoadingScene* scene = target.get()) scene->LoadGameScene();
    };
    if (waitFor) {
        waitFor(loadGame);
        return;
    }
    loader.AddComponent<StartEvent>().onStart.AddListener(loadGame);
}

}  // namespace LoadingSceneBuilder
