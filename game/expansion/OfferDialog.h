// The offer dialog of an upgrade station and of the hiring post: shown by scaling it to 1 and
// hidden by scaling it to 0 over 0.35 s, with the player frozen (no walking, no turning) while
// it is open.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

class GameObject;
class World;

namespace OfferDialog {

inline constexpr float SCALE_SECONDS = 0.35f;

void Show(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player);
void Hide(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player);
// A press of one of the dialog's two buttons: "watch" asks the ad manager for a rewarded ad
// with the reason, and `reward` runs only once the ad grants its reward; "close" hides the
// dialog and frees the player. Without an ad nothing happens and the dialog stays open.
void Answer(World& world, bool watch, const std::string& reason, const Ref<GameObject>& window,
            const Ref<GameObject>& player, std::function<void()> reward);

}  // namespace OfferDialog
