#include "content/LoadingSceneBuilder.h"

#include "content/StartEvent.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "game/flow/LoadingScene.h"

namespace LoadingSceneBuilder {

void Build(World& world, int gameScene) {
    Slider& bar = world.CreateObject("LoadingBar").AddComponent<Slider>();
    bar.position = {540.0f, 1600.0f};
    bar.size = {800.0f, 48.0f};

    GameObject& loader = world.CreateObject("LoadingScene");
    LoadingScene& loading = loader.AddComponent<LoadingScene>();
    loading.slider = bar;
    loading.gameScene = gameScene;

    // Nothing needs to be ready before the game yet, so the scene asks to load it at once.
    Ref<LoadingScene> target(loading);
    loader.AddComponent<StartEvent>().onStart.AddListener([target] {
        if (LoadingScene* scene = target.get()) scene->LoadGameScene();
    });
}

}  // namespace LoadingSceneBuilder
