// The offer dialog of an upgrade station and of the hiring post: shown by scaling it to 1 and
// hidden by scaling it to 0 over 0.35 s, with the player frozen (no walking, no turning) while
// it is shown. The window carries an OfferDialog that knows whether it shows and whether it is
// open: it shows at any size above nothing, opens once its growth has brought it to full size and
// closes as soon as it starts to shrink. While it shows, its panel is marked modal, so the window
// draws no joystick over it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

class Image;

class OfferDialog : public Component {
public:
    static constexpr float SCALE_SECONDS = 0.35f;
    // From this share of its size on the dialog reads as full size: its texts and buttons stand
    // where they stay.
    static constexpr float FULL_SIZE = 0.99f;

    Ref<Image> panel;  // the dialog's backing panel: modal while the dialog shows

    static void Show(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player);
    static void Hide(World& world, const Ref<GameObject>& window, const Ref<GameObject>& player);
    // A press of one of the dialog's two buttons: "watch" asks the ad manager for a rewarded ad
    // with the reason, and `reward` runs only once the ad grants its reward; "close" hides the
    // dialog and frees the player. Without an ad nothing happens and the dialog stays open.
    static void Answer(World& world, bool watch, const std::string& reason,
                       const Ref<GameObject>& window, const Ref<GameObject>& player,
                       std::function<void()> reward);

    // Shown at any size, growing, open or shrinking.
    bool IsShown() const { return scale_ > 0.0f; }
    // Open: grown to full size and not shrinking since. The bot answers only an open dialog.
    bool IsOpen() const { return scale_ > FULL_SIZE; }

private:
    static void Scale(World& world, const Ref<GameObject>& window, float scale);
    // Takes the size the player now sees.
    void Follow(float scale);

    float scale_ = 0.0f;
};
