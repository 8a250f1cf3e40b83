// The buttons of the character-choice scene: the player picks a model once, and the farm
// follows.
#pragma once

#include "engine/core/Component.h"

class CharacterSelect : public Component {
public:
    // Bound to one button per character, each with its own index: a tap, the choice saved,
    // then the scene after this one.
    void SelectCharacter(int i);
};
