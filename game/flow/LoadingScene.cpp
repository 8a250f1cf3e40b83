#include "game/flow/LoadingScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SaveKeys.h"

void LoadingScene::LoadGameScene() { shouldLoad = true; }

void LoadingScene::Update() {
    if (slider->value < maxBar) slider->value += world().time().deltaTime / 10.0f;
}

void LoadingScene::FixedUpdate() {
    if (!shouldLoad) return;
    progress += world().time().deltaTime / 3.0f;
    if (progress > maxBar) slider->value = progress;
    if (!(slider->value > 0.95f)) return;
    // Repeated on every step until the new scene takes over; the requests are one load.
    SceneManager& scenes = world().scenes();
    if (world().store().HasKey(SaveKeys::CHARACTER))
        scenes.LoadScene(gameScene);
    else
        scenes.LoadScene(scenes.activeSceneIndex() + 1);
}
