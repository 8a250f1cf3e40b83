// The hay growing on its field beside the hay producer: the tufts rise one after another as the
// producer's count of bales rises, and all stand full once it holds its most. Looks only.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class ProduceObject;

class CropGrowth : public Component {
public:
    Ref<ProduceObject> producer;
    std::vector<Ref<GameObject>> tufts;  // in the order they ripen; each stands on its origin
    float shortest = 0.25f;              // a tuft's height, as a share of full, before its turn

    void Update() override;
};
