// The offer dialog of an upgrade station and of the hiring post: shown by scaling it to 1 and
// hidden by scaling it to 0 over 0.35 s, with the player frozen (no walking, no turning) while
// it is shown. The window carries an OfferDialog that knows whether it is open: it opens once its
// growth has brought it to full size and closes as soon as it starts to shrink.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

class Tween;

class OfferDialog : public Component {
public:
    static constexpr float SCALE_SECONDS = 0.35f;
    // From this share of its size on the dialog reads as full size: its texts and buttons stand
    // where they stay.
    static constexpr float FULL_SIZE = 0.99f;

    static void Show(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player);
    static void Hide(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player);
    // A press of one of the dialog's two buttons: "watch" asks the ad manager for a rewarded ad
    // with the reason, and `reward` runs only once the ad grants its reward; "close" hides the
    // dialog and frees the player. Without an ad nothing happens and the dialog stays open.
    static void Answer(World& world, bool watch, const std::string& reason,
                       const Ref<GameObject>& window, const Ref<GameObject>& player,
                       std::function<void()> reward);

    // Open: grown to full size and not shrinking since. The bot answers only an open dialog.
    bool IsOpen() const { return open_; }

private:
    static void Scale(World& world, const Ref<GameObject>& window, float scale);

    bool open_ = false;
};
