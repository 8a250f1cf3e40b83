// The guide arrow of the first-run tour: every frame it turns to point at the place of the next
// step of the production chain. The player's carrier moves it on by writing `_index`; the tour
// removes it when it ends.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class GuideArrow : public Component {
public:
    // Targets by index: 0 the hay producer, 1 the hay input station, 2 the milk-crate producer,
    // 3 the crate input station, 4 the milk-pack producer, 5 the truck, 6 the last target.
    std::vector<Ref<GameObject>> followObjects;
    int _index = 0;  // the target pointed at

    // For the scene's own events: point at target 1 to 6.
    void ArrowOne() { _index = 1; }
    void ArrowTwo() { _index = 2; }
    void ArrowThree() { _index = 3; }
    void ArrowFour() { _index = 4; }
    void ArrowFive() { _index = 5; }
    void ArrowSix() { _index = 6; }

    void Update() override;
};
