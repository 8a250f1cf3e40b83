/*
 * Saves the tapped index before asking for the next scene, so the choice is already in the store
 * when that scene loads.
 */
#include "game/feedback/CharacterSelect.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/feedback/Vibration.h"
#include "game/flow/SaveKeys.h"

void CharacterSelect::SelectCharacter(int i) {
    Vibration::VibrationFunc();
    world().store().SetInt(SaveKeys::CHARACTER, i);
    world().scenes().LoadScene(world().scenes().activeSceneIndex() + 1);
}
