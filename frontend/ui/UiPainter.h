// Draws the engine's UI models with Dear ImGui's draw lists: images (tinted, filled in part,
// or one of the game's icons by sprite name), sliders (the loading bar), texts on the screen
// and texts standing in the farm (under every screen element), bare buttons, and the joystick where
// the finger went down (unless a dialog shows).
#pragma once

#include <imgui.h>

#include <glm/glm.hpp>

#include "frontend/ui/ScreenMap.h"

class GameFont;
class Image;
class Joystick;
class Slider;
class Text;
class UiElement;
class World;

class UiPainter {
public:
    explicit UiPainter(const GameFont& font) : font_(font) {}

    // `viewProjection` places the texts that stand in the farm.
    void Draw(World& world, ImDrawList& list, const ScreenMap& screen,
              const glm::mat4& viewProjection);

    // A label in the farm keeps its size up to the distance its sizes were made for and shrinks
    // beyond it in proportion (to half at most), so that labels stacked over one station stay
    // apart when the view stands far back: its size factor at `depth` metres along the view.
    static float WorldTextScale(float depth);

private:
    void DrawElement(UiElement& element, ImDrawList& list, const ScreenMap& screen,
                     const glm::mat4& viewProjection);
    void DrawImage(const Image& image, ImDrawList& list, const ScreenMap& screen);
    void DrawSlider(const Slider& slider, ImDrawList& list, const ScreenMap& screen);
    void DrawText(const Text& text, ImDrawList& list, const ScreenMap& screen,
                  const glm::mat4& viewProjection);
    void DrawJoystick(const Joystick& joystick, ImDrawList& list, const ScreenMap& screen);

    const GameFont& font_;
    bool dialogShown_ = false;  // a dialog's panel shows this frame: no joystick under it
};
