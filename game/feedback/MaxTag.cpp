/*
 * Touches the label only when fullness changes, so per-frame calls stay cheap.
 */
#include "game/feedback/MaxTag.h"

void MaxTag::Show(bool full) {
    if (full == shown_) return;
    shown_ = full;
    if (Text* text = label.get()) text->text = full ? WORD : "";
}
