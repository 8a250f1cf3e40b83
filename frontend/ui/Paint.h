// Small drawing helpers over Dear ImGui's draw lists, in window pixels: rounded panels with a
// soft shadow, outlined text centred on a point, and the font's texture pushed for glyphs drawn
// among shapes.
#pragma once

#include <imgui.h>

#include <glm/glm.hpp>
#include <string_view>

class GameFont;

namespace Paint {

// While it lives, what is added to the list is drawn with the font's texture: the glyphs among
// shapes that are drawn without it (UiRenderer::PLAIN_SHAPES).
class Glyphs {
public:
    Glyphs(ImDrawList& list, const GameFont& font);
    ~Glyphs();
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

private:
    ImDrawList& list_;
};

ImU32 Color(glm::vec4 rgba);
ImU32 Color(float r, float g, float b, float a = 1.0f);

// A rounded rectangle from its centre and size, with a darker drop shadow under it.
void Panel(ImDrawList& list, glm::vec2 centre, glm::vec2 size, ImU32 fill, float rounding,
           bool shadow = true);
// Text of `height` pixels centred on `centre`, outlined for reading over the farm (light text in
// a dark rim, dark text in a light one); shrunk to fit `maxWidth` when given.
void Text(ImDrawList& list, const GameFont& font, std::string_view text, glm::vec2 centre,
          float height, ImU32 color, float maxWidth = 0.0f, bool outline = true);

}  // namespace Paint
