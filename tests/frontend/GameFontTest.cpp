// The game's font as the window bakes it: the outlined glyphs sit where the plain ones do and
// carry a dark rim round their white fill, read from the atlas's texels.
#include <gtest/gtest.h>

#include <memory>

#include "frontend/ui/GameFont.h"

namespace {

struct Texel {
    unsigned r, g, b, a;
};

// The texels across the middle row of a glyph, left to right.
std::vector<Texel> MiddleRow(ImFontAtlas& atlas, const ImFontGlyph& glyph) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    const int y = static_cast<int>((glyph.V0 + glyph.V1) * 0.5f * static_cast<float>(height));
    std::vector<Texel> row;
    for (int x = static_cast<int>(glyph.U0 * static_cast<float>(width));
         x < static_cast<int>(glyph.U1 * static_cast<float>(width)); ++x) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
        row.push_back({p[0], p[1], p[2], p[3]});
    }
    return row;
}

// The first texel of a row that is mostly opaque.
Texel FirstSolid(const std::vector<Texel>& row) {
    for (const Texel& t : row)
        if (t.a > 160) return t;
    return {0, 0, 0, 0};
}

class GameFontTest : public ::testing::Test {
protected:
    ImFontAtlas atlas;
    std::unique_ptr<GameFont> font = GameFont::Load(atlas, 32.0f);
};

}  // namespace

TEST_F(GameFontTest, AnOutlinedTextMeasuresAndStandsAsThePlainOne) {
    for (const char* text : {"Level 3", "$1.43K", "3 of 12 areas open"}) {
        const ImVec2 plain = font->plain()->CalcTextSizeA(40.0f, 1e9f, 0.0f, text);
        const ImVec2 outlined = font->outlined()->CalcTextSizeA(40.0f, 1e9f, 0.0f, text);
        EXPECT_EQ(plain.x, outlined.x) << text;
        EXPECT_EQ(plain.y, outlined.y) << text;
    }
    const ImFontGlyph* plain = font->plain()->FindGlyph('H');
    const ImFontGlyph* outlined = font->outlined()->FindGlyph('H');
    EXPECT_EQ(plain->AdvanceX, outlined->AdvanceX);
    // The outlined quad holds the plain one, with the rim round it.
    EXPECT_LT(outlined->X0, plain->X0);
    EXPECT_GT(outlined->X1, plain->X1);
    EXPECT_LT(outlined->Y0, plain->Y0);
    EXPECT_GT(outlined->Y1, plain->Y1);
}

TEST_F(GameFontTest, AnOutlinedGlyphIsWhiteInsideADarkRimAndThePlainOneHasNone) {
    const std::vector<Texel> outlined = MiddleRow(atlas, *font->outlined()->FindGlyph('H'));
    const Texel rim = FirstSolid(outlined);
    EXPECT_LT(rim.r + rim.g + rim.b, 3u * 80u) << "the rim comes first, dark";
    bool white = false;
    for (const Texel& t : outlined) white = white || (t.a > 250 && t.r > 250 && t.g > 250);
    EXPECT_TRUE(white) << "the stems inside it are white, for the text's colour to tint";

    const Texel edge = FirstSolid(MiddleRow(atlas, *font->plain()->FindGlyph('H')));
    EXPECT_GT(edge.r + edge.g + edge.b, 3u * 250u) << "the plain glyph is white to its edge";
}

TEST_F(GameFontTest, TheAtlasKeepsNoFontFileOnceBuilt) {
    ASSERT_FALSE(atlas.ConfigData.empty());
    for (const ImFontConfig& config : atlas.ConfigData) EXPECT_EQ(config.FontData, nullptr);
    EXPECT_TRUE(font->outlined()->FindGlyph('H')->Visible) << "the glyphs stay";
}
