/*
 * Paints the world's UI elements into a Dear ImGui list, as shapes and text made from each
 * element's kind, colour and sprite name. Draw first notes whether a modal image is among them,
 * then goes over the elements twice, labels standing in the farm before those on the screen, and
 * DrawElement hands each to the method for its type. Screen elements are placed through ScreenMap,
 * while farm labels are projected with the camera's matrix. The plain texture stays pushed
 * throughout, and Paint::Text swaps in the font's for its glyphs.
 */
#include "frontend/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/ui/Paint.h"
#include "frontend/ui/UiRenderer.h"

namespace {

const ImU32 BUTTON_FACE = IM_COL32(255, 183, 40, 255);
const ImU32 ICON_DISC = IM_COL32(46, 170, 160, 235);
// A circle's sides left to Dear ImGui, which cuts each as finely as its size needs for an outline
// within a third of a pixel of round: fewer triangles on a small screen, as round on a large one.
constexpr int FITTED_SIDES = 0;
// How far from the camera (in metres along its view) a label in the farm shows at its full size.
constexpr float WORLD_TEXT_FULL_SIZE_DEPTH = 20.0f;

// In window pixels, already scaled and offset from the reference screen.
struct Rect {
    glm::vec2 centre;
    glm::vec2 size;
};

Rect RectOf(const UiElement& element, const ScreenMap& screen) {
    return {screen.ToPixels(element.shownPosition()), element.shownSize() * screen.scale};
}

// A speaker, a phone shaking, a hay bale or a banknote, drawn in the tint on a round button;
// dark tint means off and gets a stroke through it.
void Icon(ImDrawList& list, std::string_view sprite, Rect rect, glm::vec4 tint) {
    // Everything below is a share of this radius, taken from the shorter side, so the icon stays
    // round in an oblong rectangle and keeps its proportions at any size.
    float r = std::min(rect.size.x, rect.size.y) * 0.5f;
    if (r < 1.0f) return;
    ImVec2 c(rect.centre.x, rect.centre.y);
    list.AddCircleFilled(ImVec2(c.x, c.y + r * 0.08f), r, IM_COL32(0, 0, 0, 70), FITTED_SIDES);
    list.AddCircleFilled(c, r, ICON_DISC, FITTED_SIDES);
    // The ring is centred on 0.94 of the radius and 0.06 wide, so it spans 0.91 to 0.97 and stays
    // within the disc.
    list.AddCircle(c, r * 0.94f, IM_COL32(255, 255, 255, 110), FITTED_SIDES, r * 0.06f);
    const ImU32 ink = Paint::Color(tint);
    const float w = r * 0.09f;
    if (sprite == "sound") {
        list.AddRectFilled(ImVec2(c.x - r * 0.45f, c.y - r * 0.18f),
                           ImVec2(c.x - r * 0.22f, c.y + r * 0.18f), ink);
        // The speaker's cone has four corners, so it is two triangles sharing the diagonal from
        // its upper left to its lower right. Its narrow end starts at -0.25, a little inside the
        // box that ends at -0.22, which leaves no gap between them.
        list.AddTriangleFilled(ImVec2(c.x - r * 0.25f, c.y - r * 0.18f),
                               ImVec2(c.x + r * 0.05f, c.y - r * 0.45f),
                               ImVec2(c.x + r * 0.05f, c.y + r * 0.45f), ink);
        list.AddTriangleFilled(ImVec2(c.x - r * 0.25f, c.y - r * 0.18f),
                               ImVec2(c.x + r * 0.05f, c.y + r * 0.45f),
                               ImVec2(c.x - r * 0.25f, c.y + r * 0.18f), ink);
        // Two open arcs reach 0.9 radians, about 52 degrees, above and below the rightward
        // direction. PathStroke empties the path, so the second arc is not joined to the first.
        for (float k : {0.35f, 0.52f}) {
            list.PathArcTo(ImVec2(c.x + r * 0.05f, c.y), r * k, -0.9f, 0.9f, 12);
            list.PathStroke(ink, 0, w);
        }
    } else if (sprite == "hay" || sprite == "money") {
        // A golden bale with two strings, or a green note with its round mark.
        const bool hay = sprite == "hay";
        // Bale and note keep their own colours; for them the tint matters only in the test for the
        // stroke at the end.
        const ImU32 face = hay ? IM_COL32(247, 204, 71, 255) : IM_COL32(77, 209, 97, 255);
        const ImU32 mark = hay ? IM_COL32(158, 107, 66, 255) : IM_COL32(240, 255, 240, 255);
        const ImVec2 from(c.x - r * 0.5f, c.y - r * (hay ? 0.34f : 0.28f));
        const ImVec2 to(c.x + r * 0.5f, c.y + r * (hay ? 0.34f : 0.28f));
        list.AddRectFilled(from, to, face, r * 0.1f);
        if (hay) {
            for (float x : {-0.2f, 0.2f})
                list.AddLine(ImVec2(c.x + r * x, from.y), ImVec2(c.x + r * x, to.y), mark, w);
        } else {
            list.AddCircle(c, r * 0.14f, mark, FITTED_SIDES, w);
        }
    } else {
        // A phone with shake marks on both sides.
        list.AddRect(ImVec2(c.x - r * 0.22f, c.y - r * 0.42f),
                     ImVec2(c.x + r * 0.22f, c.y + r * 0.42f), ink, r * 0.08f, 0, w);
        list.AddCircleFilled(ImVec2(c.x, c.y + r * 0.3f), r * 0.05f, ink);
        // The sign mirrors the marks: a longer one at 0.36 of the radius and a shorter one at 0.5
        // on each side.
        for (float side : {-1.0f, 1.0f}) {
            list.AddLine(ImVec2(c.x + side * r * 0.36f, c.y - r * 0.22f),
                         ImVec2(c.x + side * r * 0.36f, c.y + r * 0.22f), ink, w);
            list.AddLine(ImVec2(c.x + side * r * 0.5f, c.y - r * 0.12f),
                         ImVec2(c.x + side * r * 0.5f, c.y + r * 0.12f), ink, w);
        }
    }
    // Dark means the three channels average under one half, alpha left out: a grey of 0.4 sums to
    // 1.2 and is struck through, white sums to 3 and is not. It is drawn last to lie over the
    // picture.
    if (tint.r + tint.g + tint.b < 1.5f)
        list.AddLine(ImVec2(c.x - r * 0.55f, c.y - r * 0.55f),
                     ImVec2(c.x + r * 0.55f, c.y + r * 0.55f), IM_COL32(200, 40, 40, 255),
                     w * 1.4f);
}

}  // namespace

void UiPainter::Draw(World& world, ImDrawList& list, const ScreenMap& screen,
                     const glm::mat4& viewProjection) {
    const std::vector<UiElement*>& elements = DrawList::Of(world).uiElements();
    // Found before anything is drawn, because the joystick may come earlier in the list than the
    // dialog that has to hide it.
    dialogShown_ = std::any_of(elements.begin(), elements.end(), [](const UiElement* element) {
        const auto* image = dynamic_cast<const Image*>(element);
        return image && image->modal;
    });
    // Texts standing in the farm belong to the scene: every screen element is drawn over them.
    auto inWorld = [](const UiElement* element) {
        const auto* text = dynamic_cast<const Text*>(element);
        return text && text->inWorld;
    };
    list.PushTextureID(UiRenderer::PLAIN_SHAPES);
    // Two passes over the same list keep the elements' own order within each group, which sorting
    // into groups would have to take care to preserve.
    for (UiElement* element : elements)
        if (inWorld(element)) DrawElement(*element, list, screen, viewProjection);
    for (UiElement* element : elements)
        if (!inWorld(element)) DrawElement(*element, list, screen, viewProjection);
    list.PopTextureID();
}

void UiPainter::DrawElement(UiElement& element, ImDrawList& list, const ScreenMap& screen,
                            const glm::mat4& viewProjection) {
    // The first matching type wins and the rest are not tried, so an element is drawn by one
    // method at most. An element of none of these types draws nothing.
    if (auto* image = dynamic_cast<Image*>(&element)) return DrawImage(*image, list, screen);
    if (auto* slider = dynamic_cast<Slider*>(&element)) return DrawSlider(*slider, list, screen);
    if (auto* text = dynamic_cast<Text*>(&element))
        return DrawText(*text, list, screen, viewProjection);
    if (auto* joystick = dynamic_cast<Joystick*>(&element))
        return DrawJoystick(*joystick, list, screen);
    // A button shows through the image or text on its object; a bare one gets a face.
    if (dynamic_cast<Button*>(&element) && !element.GetComponent<Image>() &&
        !element.GetComponent<Text>()) {
        Rect rect = RectOf(element, screen);
        Paint::Panel(list, rect.centre, rect.size, BUTTON_FACE, rect.size.y * 0.3f);
    }
}

// The sprite's name picks the way of drawing. Icons and character cards return before the fill and
// alpha are looked at, so fillAmount has no effect on them; the other sprites become a plain
// rounded bar in the image's colour.
void UiPainter::DrawImage(const Image& image, ImDrawList& list, const ScreenMap& screen) {
    Rect rect = RectOf(image, screen);
    if (rect.size.x < 1.0f || rect.size.y < 1.0f) return;
    if (image.sprite == "vibration" || image.sprite == "sound" || image.sprite == "hay" ||
        image.sprite == "money")
        return Icon(list, image.sprite, rect, image.color);
    // rfind from position 0 can match at the very start alone, so this is a prefix test:
    // "character2" passes and "my character" does not.
    if (image.sprite.rfind("character", 0) == 0) {
        // A character's card: a frame round the figure that stands in the scene behind it.
        Paint::Panel(list, rect.centre, rect.size, IM_COL32(255, 248, 230, 36), rect.size.x * 0.12f,
                     false);
        // The border is a fortieth of the card's width but at least 2 pixels: a card 300 wide gets
        // 7.5, and a small one keeps a visible frame.
        list.AddRect(ImVec2(rect.centre.x - rect.size.x * 0.5f, rect.centre.y - rect.size.y * 0.5f),
                     ImVec2(rect.centre.x + rect.size.x * 0.5f, rect.centre.y + rect.size.y * 0.5f),
                     IM_COL32(255, 183, 40, 255), rect.size.x * 0.12f, 0,
                     std::max(2.0f, rect.size.x * 0.025f));
        return;
    }
    // The bar grows from the left: an image 200 pixels wide with a fillAmount of 0.25 covers its
    // first 50. Values outside 0 to 1 are held to the ends, and an empty bar is skipped.
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f || image.color.a <= 0.0f) return;
    glm::vec2 min = rect.centre - rect.size * 0.5f;
    list.AddRectFilled(ImVec2(min.x, min.y),
                       ImVec2(min.x + rect.size.x * fill, min.y + rect.size.y),
                       Paint::Color(image.color), std::min(rect.size.x, rect.size.y) * 0.2f);
}

void UiPainter::DrawSlider(const Slider& slider, ImDrawList& list, const ScreenMap& screen) {
    Rect rect = RectOf(slider, screen);
    if (rect.size.x < 1.0f || rect.size.y < 1.0f) return;
    float rounding = rect.size.y * 0.5f;
    // The track sticks out by 0.15 of the height on each side: a slider 40 pixels tall gets a
    // track of 52, whose rounding of 20 * 1.3 = 26 is exactly half of that, so its ends are round.
    Paint::Panel(list, rect.centre, rect.size + glm::vec2(rect.size.y * 0.3f),
                 IM_COL32(70, 45, 25, 200), rounding * 1.3f);
    glm::vec2 min = rect.centre - rect.size * 0.5f;
    float filled = rect.size.x * slider.normalizedValue();
    // Less than a pixel of fill is not drawn. The shine is inset by half the rounding at both
    // ends; for a short fill the max keeps its right end from passing left of its start, so it
    // shrinks to no width instead of turning inside out.
    if (filled >= 1.0f) {
        list.AddRectFilledMultiColor(ImVec2(min.x, min.y),
                                     ImVec2(min.x + filled, min.y + rect.size.y),
                                     IM_COL32(255, 214, 64, 255), IM_COL32(255, 214, 64, 255),
                                     IM_COL32(245, 150, 20, 255), IM_COL32(245, 150, 20, 255));
        // A shine along the top of the fill.
        list.AddRectFilled(ImVec2(min.x + rounding * 0.5f, min.y + rect.size.y * 0.15f),
                           ImVec2(min.x + std::max(filled - rounding * 0.5f, rounding * 0.5f),
                                  min.y + rect.size.y * 0.35f),
                           IM_COL32(255, 255, 255, 90), rect.size.y * 0.1f);
    }
}

// Labels up to 20 metres away keep their full size, one at 30 gets two thirds, and from 40 on the
// size stays at half so that it can still be read. The depth must be above zero, which DrawText
// makes sure of before calling.
float UiPainter::WorldTextScale(float depth) {
    return std::clamp(WORLD_TEXT_FULL_SIZE_DEPTH / depth, 0.5f, 1.0f);
}

// A screen text is fitted into its element's rectangle, at 0.78 of its height and no wider than
// its width. A farm label has no width limit; it is centred on the projected position of its
// transform and sized by its depth.
void UiPainter::DrawText(const Text& text, ImDrawList& list, const ScreenMap& screen,
                         const glm::mat4& viewProjection) {
    const ImU32 color = Paint::Color(text.color);
    if (!text.inWorld) {
        Rect rect = RectOf(text, screen);
        Paint::Text(list, font_, text.text, rect.centre, rect.size.y * 0.78f, color, rect.size.x);
        return;
    }
    // With a perspective projection, w is the distance along the camera's view, which serves both
    // the division below and the label's size. The test on it must come before the division, since
    // a point behind the camera would otherwise be mirrored onto the screen.
    glm::vec4 clip = viewProjection * glm::vec4(text.transform().position(), 1.0f);
    if (clip.w <= 0.01f) return;  // behind the camera
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // The visible range ends at 1; the margin to 1.2 lets a label whose centre has just left the
    // window go on showing the part that still reaches in.
    if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) return;
    // Normalised y points up and pixels count down, hence the flipped sign: (0.5, 0.5) in a 1080 x
    // 1920 window lands at (810, 480). The whole window is used here, not the reference screen.
    glm::vec2 at{(ndc.x * 0.5f + 0.5f) * screen.size.x, (0.5f - ndc.y * 0.5f) * screen.size.y};
    float height = text.shownSize().y * screen.scale * WorldTextScale(clip.w);
    Paint::Text(list, font_, text.text, at, height, color);
}

void UiPainter::DrawJoystick(const Joystick& joystick, ImDrawList& list, const ScreenMap& screen) {
    // The stick appears where the press began and is gone on release; an open dialog hides it even
    // while it is held.
    if (!joystick.pressed() || dialogShown_) return;
    glm::vec2 centre = screen.ToPixels(joystick.pressPosition());
    float radius = joystick.radius * screen.scale;
    // Vertical is positive upwards, so it is negated for pixels. A full push puts the knob's
    // centre on the ring, with 0.42 of the radius hanging over it.
    glm::vec2 knob = centre + glm::vec2(joystick.Horizontal(), -joystick.Vertical()) * radius;
    list.AddCircleFilled(ImVec2(centre.x, centre.y), radius, IM_COL32(255, 255, 255, 60),
                         FITTED_SIDES);
    list.AddCircle(ImVec2(centre.x, centre.y), radius, IM_COL32(255, 255, 255, 150), FITTED_SIDES,
                   radius * 0.06f);
    // The knob's shadow goes first, a little lower, so that the knob covers all but its lower rim.
    list.AddCircleFilled(ImVec2(knob.x, knob.y + radius * 0.06f), radius * 0.42f,
                         IM_COL32(0, 0, 0, 60), FITTED_SIDES);
    list.AddCircleFilled(ImVec2(knob.x, knob.y), radius * 0.42f, IM_COL32(255, 255, 255, 230),
                         FITTED_SIDES);
}
