#include "frontend/ui/Paint.h"

#include <algorithm>

namespace Paint {

ImU32 Color(glm::vec4 rgba) {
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
        unsigned alpha = ((fill >> IM_COL32_A_SHIFT) & 0xFF) * 2 / 5;
        list.AddRectFilled(ImVec2(min.x, min.y + drop), ImVec2(max.x, max.y + drop),
                           IM_COL32(0, 0, 0, alpha), rounding);
    }
    list.AddRectFilled(min, max, fill, rounding);
}

void Text(ImDrawList& list, ImFont* font, std::string_view text, glm::vec2 centre, float height,
          ImU32 color, float maxWidth, bool outline) {
    if (text.empty() || height < 1.0f) return;
    const char* begin = text.data();
    const char* end = begin + text.size();
    ImVec2 measured = font->CalcTextSizeA(height, 1e9f, 0.0f, begin, end);
    if (maxWidth > 0.0f && measured.x > maxWidth) {
        height *= maxWidth / measured.x;
        measured = font->CalcTextSizeA(height, 1e9f, 0.0f, begin, end);
    }
    ImVec2 at(centre.x - measured.x * 0.5f, centre.y - measured.y * 0.5f);
    if (outline) {
        float o = std::max(1.0f, height * 0.06f);
        // Light text gets a dark edge, dark text (on a panel) a light one.
        unsigned alpha = (color >> IM_COL32_A_SHIFT) & 0xFF;
        unsigned light = ((color >> IM_COL32_R_SHIFT) & 0xFF) +
                         ((color >> IM_COL32_G_SHIFT) & 0xFF) +
                         ((color >> IM_COL32_B_SHIFT) & 0xFF);
        ImU32 dark = light < 3 * 128 ? IM_COL32(255, 252, 240, alpha / 2)
                                     : IM_COL32(40, 30, 20, alpha * 3 / 4);
        for (float dx : {-o, 0.0f, o})
            for (float dy : {-o, 0.0f, o})
                if (dx != 0.0f || dy != 0.0f)
                    list.AddText(font, height, ImVec2(at.x + dx, at.y + dy + o * 0.5f), dark, begin,
                                 end);
    }
    list.AddText(font, height, at, color, begin, end);
}

}  // namespace Paint
