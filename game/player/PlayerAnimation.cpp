/*
 * Start picks the character model, by the saved index when it fits the list and by `charSelect`
 * otherwise, and takes that model's animator. ChangeAnimations then writes the "AS" number that
 * AnimationState gives for the text and `carry`.
 */
#include "game/player/PlayerAnimation.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SaveKeys.h"
#include "game/player/internal/AnimationState.h"

void PlayerAnimation::ChangeAnimations(std::string_view i) {
    std::optional<int> state = AnimationState::Of(i, carry);
    if (!state) return;
    if (Animator* animator = anim.get()) animator->SetInteger("AS", *state);
}

void PlayerAnimation::Start() {
    int index = charSelect;
    SaveStore& store = world().store();
    if (store.HasKey(SaveKeys::CHARACTER)) {
        int saved = store.GetInt(SaveKeys::CHARACTER);
        // A save from a build with more characters, or a damaged one: show the default model.
        if (saved >= 0 && saved < static_cast<int>(characters.size()))
            index = saved;
        else
            Log::Warning("Saved character {} is not one of the {} characters; showing character {}",
                         saved, characters.size(), charSelect);
    }
    // `charSelect` must index an existing model: at throws std::out_of_range otherwise, for
    // example on an empty list.
    GameObject& model = *characters.at(static_cast<std::size_t>(index));
    model.SetActive(true);
    anim = model.GetComponent<Animator>();
}
