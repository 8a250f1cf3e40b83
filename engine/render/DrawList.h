// What a window draws of a world: every mesh renderer and UI element that is enabled on an
// active object. They enter and leave as they are enabled and disabled (so also before they
// are destroyed), and the window reads the lists each frame without searching the scene.
// Headless the lists are kept the same way and nobody reads them.
#pragma once

#include <vector>

#include "engine/core/FrameSystem.h"

class MeshRenderer;
class UiElement;

class DrawList : public FrameSystem {
public:
    // The world's list; added on first use (it runs nothing per frame).
    static DrawList& Of(World& world);

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(UiElement& element);
    void Remove(UiElement& element);

    // In no particular order.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    // In creation order, so the element made last is drawn on top (as the pointer routing
    // gives it the press).
    const std::vector<UiElement*>& uiElements();

    void Run(World&) override {}

private:
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<UiElement*> uiElements_;
    bool uiSorted_ = true;
};
