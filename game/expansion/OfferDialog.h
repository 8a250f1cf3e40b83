// The offer dialog of an upgrade station and of the hiring post: shown by scaling it to 1 and
// hidden by scaling it to 0 over 0.35 s, with the player frozen (no walking, no turning) while
// it is open.
#pragma once

#include "engine/core/Ref.h"

class GameObject;
class World;

namespace OfferDialog {

inline constexpr float SCALE_SECONDS = 0.35f;

void Show(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player);
void Hide(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player);

}  // namespace OfferDialog
