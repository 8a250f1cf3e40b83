// The "MAX" tag over a full stack: in the player's hands, on a producer's grid and on an input
// station's. Its holder tells it each frame whether the stack is full; it shows the word only
// then.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class MaxTag : public Component {
public:
    static constexpr const char* WORD = "MAX";

    Ref<Text> label;  // a text standing in the farm

    // Shows the word while `full`, nothing otherwise.
    void Show(bool full);
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};
