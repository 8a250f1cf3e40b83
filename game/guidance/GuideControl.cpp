#include "game/guidance/GuideControl.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/feedback/Vibration.h"

namespace {

void Show(const GuideObjects& step, bool shown) {
    if (GameObject* hand = step.hand.get()) hand->SetActive(shown);
    if (GameObject* coll = step.coll.get()) coll->SetActive(shown);
}

}  // namespace

void GuideControl::ChangeStep() {
    // A step trigger left on after the last step (a scene wired so) has nothing to end.
    if (guideObjects.empty()) return;
    Show(guideObjects.front(), false);
    guideObjects.erase(guideObjects.begin());
    Vibration::VibrationFunc();
    if (!guideObjects.empty()) {
        Show(guideObjects.front(), true);
        return;
    }
    SceneManager& scenes = world().scenes();
    scenes.LoadScene(scenes.activeSceneIndex() + 1);
}

void GuideControl::Update() {
    if (!Input::Of(world()).downThisFrame()) return;
    if (GameObject* hint = arrow.get()) hint->SetActive(false);
}
