/*
 * Draws panels and centred text into a Dear ImGui list and packs float colours into its format.
 * Text puts up a Glyphs guard that pushes the font's texture and pops it on every return, so it
 * can be called among shapes drawn without that texture. Panel pushes nothing and keeps whatever
 * texture the caller has set.
 */
#include "frontend/ui/Paint.h"

#include <algorithm>

#include "frontend/ui/GameFont.h"

namespace Paint {

Glyphs::Glyphs(ImDrawList& list, const GameFont& font) : list_(list) {
    list.PushTextureID(font.plain()->ContainerAtlas->TexID);
}

Glyphs::~Glyphs() { list_.PopTextureID(); }

ImU32 Color(glm::vec4 rgba) {
    // Clamping first keeps a channel from spilling into its neighbour's bits; rounding turns 0.999
    // into 255, where cutting off would give 254.
    const glm::ivec4 c(glm::round(glm::clamp(rgba, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f));
    return IM_COL32(c.r, c.g, c.b, c.a);
}

ImU32 Color(float r, float g, float b, float a) { return Color(glm::vec4(r, g, b, a)); }

void Panel(ImDrawList& list, glm::vec2 centre, glm::vec2 size, ImU32 fill, float rounding,
           bool shadow) {
    glm::vec2 half = size * 0.5f;
    ImVec2 min(centre.x - half.x, centre.y - half.y), max(centre.x + half.x, centre.y + half.y);
    if (shadow) {
        float drop = std::clamp(size.y * 0.06f, 2.0f, 8.0f);
        // Two fifths of the fill's alpha, so a see-through panel casts a fainter shadow: 255 gives
        // 102.
        unsigned alpha = ((fill >> IM_COL32_A_SHIFT) & 0xFF) * 2 / 5;
        list.AddRectFilled(ImVec2(min.x, min.y + drop), ImVec2(max.x, max.y + drop),
                           IM_COL32(0, 0, 0, alpha), rounding);
    }
    list.AddRectFilled(min, max, fill, rounding);
}

void Text(ImDrawList& list, const GameFont& font, std::string_view text, glm::vec2 centre,
          float height, ImU32 color, float maxWidth, bool outline) {
    if (text.empty() || height < 1.0f) return;
    const Glyphs glyphs(list, font);
    const char* begin = text.data();
    const char* end = begin + text.size();
    ImFont* plain = font.plain();
    ImVec2 measured = plain->CalcTextSizeA(height, 1e9f, 0.0f, begin, end);
    if (maxWidth > 0.0f && measured.x > maxWidth) {
        // 400 pixels of text at height 50 with room for 300 come down to height 37.5; the second
        // measuring keeps the smaller text centred.
        height *= maxWidth / measured.x;
        measured = plain->CalcTextSizeA(height, 1e9f, 0.0f, begin, end);
    }
    ImVec2 at(centre.x - measured.x * 0.5f, centre.y - measured.y * 0.5f);
    // The channels' sum stands for brightness: white gives 765 and counts as light, while anything
    // under 384 takes the dark text's path.
    const unsigned light = ((color >> IM_COL32_R_SHIFT) & 0xFF) +
                           ((color >> IM_COL32_G_SHIFT) & 0xFF) +
                           ((color >> IM_COL32_B_SHIFT) & 0xFF);
    if (outline && light >= 3 * 128) {
        // Light text: its glyphs carry their dark rim, so each is drawn once.
        list.AddText(font.outlined(), height, at, color, begin, end);
        return;
    }
    if (outline) {
        // Dark text (on a panel) gets a light edge: eight offset copies under the fill.
        const float o = std::max(1.0f, height * GameFont::EDGE);
        const ImU32 edge = IM_COL32(255, 252, 240, ((color >> IM_COL32_A_SHIFT) & 0xFF) / 2);
        for (float dx : {-o, 0.0f, o})
            for (float dy : {-o, 0.0f, o})
                if (dx != 0.0f || dy != 0.0f)
                    list.AddText(plain, height, ImVec2(at.x + dx, at.y + dy + o * 0.5f), edge,
                                 begin, end);
    }
    list.AddText(plain, height, at, color, begin, end);
}

}  // namespace Paint
