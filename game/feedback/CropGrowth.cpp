/*
 * Each frame turns the producer's fill ratio into tuft heights, changing only the y scale.
 */
#include "game/feedback/CropGrowth.h"

#include <algorithm>

#include "game/production/ProduceObject.h"

void CropGrowth::Update() {
    const ProduceObject* field = producer.get();
    if (!field || field->maxProduct <= 0 || tufts.empty()) return;
    // How many tufts the count stands for, with the one in growth partly grown.
    const float grown = static_cast<float>(field->productList.size()) /
                        static_cast<float>(field->maxProduct) * static_cast<float>(tufts.size());
    for (std::size_t i = 0; i < tufts.size(); ++i) {
        GameObject* tuft = tufts[i].get();
        if (!tuft) continue;
        // With 5 of 10 bales and 5 tufts, grown is 2.5: tufts 0 and 1 stand full, tuft 2 gets
        // share 0.5 and height 0.625, and the rest stay at 0.25.
        const float share = std::clamp(grown - static_cast<float>(i), 0.0f, 1.0f);
        glm::vec3 scale = tuft->transform().localScale();
        scale.y = shortest + (1.0f - shortest) * share;
        tuft->transform().SetLocalScale(scale);
    }
}
