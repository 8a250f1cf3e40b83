/*
 * Scales an offer window up or down while locking or releasing the player's controls. Show and
 * Hide start a size tween, and its steps pass the current size to Follow, from which the shown and
 * open states and the panel's modal mark derive. Answer either hides the window or leaves that to
 * the reward callback.
 */
#include "game/expansion/OfferDialog.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerRotate.h"
#include "services/OrvaneSDKIronSourceManager.h"

namespace {

void Free(const Ref<GameObject>& player, bool free) {
    GameObject* figure = player.get();
    if (!figure) return;
    if (auto* move = figure->GetComponent<PlayerMove>()) move->isEnable = free;
    if (auto* rotate = figure->GetComponent<PlayerRotate>()) rotate->isEnable = free;
}

}  // namespace

// The window's state follows its size at every step of its growth or shrinking, so it shows,
// opens and closes in the very frame the player sees it reach or leave that size.
void OfferDialog::Scale(World& world, const Ref<GameObject>& window, float scale) {
    GameObject* dialog = window.get();
    if (!dialog) return;
    Tween& tween = Tweens::Of(world).Scale(dialog->transform(), glm::vec3(scale), SCALE_SECONDS);
    // A window without this component still scales, but nothing tracks its state.
    if (OfferDialog* state = dialog->GetComponent<OfferDialog>())
        tween.OnStep([follow = Ref<OfferDialog>(*state)] {
            // Looked up anew at each step, so a step after the dialog's removal does nothing.
            if (OfferDialog* shown = follow.get()) shown->Follow(shown->transform().localScale().x);
        });
}

void OfferDialog::Follow(float scale) {
    scale_ = scale;
    if (Image* backing = panel.get()) backing->modal = IsShown();
}

void OfferDialog::Show(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player) {
    Scale(world, window, 1.0f);
    Free(player, false);
}

void OfferDialog::Hide(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player) {
    Scale(world, window, 0.0f);
    // The player is released at once, while the panel stays modal until the shrinking reaches 0.
    Free(player, true);
}

void OfferDialog::Answer(World& world, bool watch, const std::string& reason,
                         const Ref<GameObject>& window, const Ref<GameObject>& player,
                         std::function<void()> reward) {
    if (!watch) {
        Hide(world, window, player);
        return;
    }
    // The window is not hidden here: the reward callback has to call Hide, as Upgrade does in
    // AfterAd.
    if (auto* ads = Orvane::SDK::OrvaneSDKIronSourceManager::Instance())
        ads->ShowRewardedAd(reason, std::move(reward));
}
