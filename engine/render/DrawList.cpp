/*
 * Keeps a world's drawable objects as plain pointers that it doesn't own. Mesh renderers join and
 * leave in constant time through the index each one stores, at the cost of order. UI elements are
 * appended, and sorted only when the list is next read after an addition.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiElement.h"

DrawList& DrawList::Of(World& world) {
    if (DrawList* list = world.GetSystem<DrawList>()) return *list;
    return world.AddSystem<DrawList>(FramePhase::Draw);
}

// A renderer remembers its place in the list, so leaving it is a swap with the last one.
void DrawList::Add(MeshRenderer& renderer) {
    if (renderer.drawIndex_ >= 0) return;
    renderer.drawIndex_ = static_cast<int>(meshRenderers_.size());
    meshRenderers_.push_back(&renderer);
}

void DrawList::Remove(MeshRenderer& renderer) {
    if (renderer.drawIndex_ < 0) return;
    auto index = static_cast<std::size_t>(renderer.drawIndex_);
    // With A, B, C in the list, removing A puts C in slot 0 and gives it index 0.
    MeshRenderer* last = meshRenderers_.back();
    meshRenderers_[index] = last;
    last->drawIndex_ = renderer.drawIndex_;
    meshRenderers_.pop_back();
    // This comes last: when the renderer is itself the final entry, the swap has just written its
    // old index back.
    renderer.drawIndex_ = -1;
}

void DrawList::Add(UiElement& element) {
    uiElements_.push_back(&element);
    uiSorted_ = false;
}

// Erasing keeps the others in order, so the sorted flag stands.
void DrawList::Remove(UiElement& element) { std::erase(uiElements_, &element); }

const std::vector<UiElement*>& DrawList::uiElements() {
    if (!uiSorted_) {
        std::sort(uiElements_.begin(), uiElements_.end(), [](UiElement* a, UiElement* b) {
            return a->handle().generation < b->handle().generation;
        });
        uiSorted_ = true;
    }
    return uiElements_;
}
