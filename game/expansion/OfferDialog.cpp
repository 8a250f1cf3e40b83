#include "game/expansion/OfferDialog.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerRotate.h"
#include "services/OrvaneSDKIronSourceManager.h"

namespace OfferDialog {
namespace {

void Scale(World& world, const Ref<GameObject>& window, float scale) {
    if (GameObject* dialog = window.get())
        Tweens::Of(world).Scale(dialog->transform(), glm::vec3(scale), SCALE_SECONDS);
}

void Free(const Ref<GameObject>& player, bool free) {
    GameObject* figure = player.get();
    if (!figure) return;
    if (auto* move = figure->GetComponent<PlayerMove>()) move->isEnable = free;
    if (auto* rotate = figure->GetComponent<PlayerRotate>()) rotate->isEnable = free;
}

}  // namespace

void Show(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player) {
    Scale(world, window, 1.0f);
    Free(player, false);
}

void Hide(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player) {
    Scale(world, window, 0.0f);
    Free(player, true);
}

void Answer(World& world, bool watch, const std::string& reason, const Ref<GameObject>& window,
            const Ref<GameObject>& player, std::function<void()> reward) {
    if (!watch) {
        Hide(world, window, player);
        return;
    }
    if (auto* ads = Orvane::SDK::OrvaneSDKIronSourceManager::Instance())
        ads->ShowRewardedAd(reason, std::move(reward));
}

}  // namespace OfferDialog
