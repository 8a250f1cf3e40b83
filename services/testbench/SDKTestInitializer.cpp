/*
 * Advances a fill value on each update after Load, shows it on the bar and requests the next scene
 * when it reaches 1.
 */
#include "services/testbench/SDKTestInitializer.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

void SDKTestInitializer::Load() {
    if (!loading && !loaded) loading = true;
}

void SDKTestInitializer::Start() {
    fill_ = 0.0f;
    Show();
}

void SDKTestInitializer::Update() {
    if (!loading || loaded) return;
    // A frame of 0.1 seconds adds 0.05.
    fill_ += world().time().deltaTime * 0.5f;
    Show();
    if (fill_ < 1.0f) return;
    // Both flags change before the scene is requested, so a further update returns at the top and
    // cannot request it twice.
    loading = false;
    loaded = true;
    world().scenes().LoadScene(NEXT_SCENE);
}

void SDKTestInitializer::Show() {
    if (Image* image = bar.get()) image->fillAmount = fill_;
}
