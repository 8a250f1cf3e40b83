/*
 * Hands out a part's material for changing or its colour for drawing, and keeps the object in its
 * world's DrawList while it is enabled. MaterialAt may replace a slot with a copy, while ColorOf
 * only reads.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"

Material* MeshRenderer::MaterialAt(int index) {
    if (index < 0 || index >= static_cast<int>(sharedMaterials.size())) return nullptr;
    auto& slot = sharedMaterials[static_cast<std::size_t>(index)];
    if (!slot) return nullptr;
    // Another holder of the same material would see the change; copy it once.
    if (slot.use_count() > 1) slot = std::make_shared<Material>(*slot);
    return slot.get();
}

glm::vec4 MeshRenderer::ColorOf(int index) const {
    if (sharedMaterials.empty()) return glm::vec4(1.0f);
    int last = static_cast<int>(sharedMaterials.size()) - 1;
    // With two materials, index 5 reads slot 1 and index -1 slot 0.
    const auto& material = sharedMaterials[static_cast<std::size_t>(std::clamp(index, 0, last))];
    return material ? material->mainColor : glm::vec4(1.0f);
}

void MeshRenderer::OnEnable() { DrawList::Of(world()).Add(*this); }

void MeshRenderer::OnDisable() { DrawList::Of(world()).Remove(*this); }
