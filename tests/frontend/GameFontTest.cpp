// The game's font as the window bakes it: the outlined glyphs sit where the plain ones do and
// carry a dark rim round their white fill, read from the font's texels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "frontend/ui/GameFont.h"

namespace {

struct Texel {
    unsigned r, g, b, a;
};

// The texels across the middle row of a glyph, left to right, coloured as the UI's shader
// colours white text: the text's share of white, the rest the rim's colour.
std::vector<Texel> MiddleRow(const GameFont::Texels& texels, const ImFontGlyph& glyph) {
    const int y =
        static_cast<int>((glyph.V0 + glyph.V1) * 0.5f * static_cast<float>(texels.height));
    std::vector<Texel> row;
    for (int x = static_cast<int>(glyph.U0 * static_cast<float>(texels.width));
         x < static_cast<int>(glyph.U1 * static_cast<float>(texels.width)); ++x) {
        const unsigned char* p =
            texels.shareAndCover.data() + (static_cast<std::size_t>(y) * texels.width + x) * 2;
        const float share = static_cast<float>(p[0]) / 255.0f;
        auto channel = [share](float rim) {
            return static_cast<unsigned>(std::lround((rim + (1.0f - rim) * share) * 255.0f));
        };
        row.push_back({channel(GameFont::RIM_RGB[0]), channel(GameFont::RIM_RGB[1]),
                       channel(GameFont::RIM_RGB[2]), p[1]});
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
    const std::vector<Texel> outlined =
        MiddleRow(font->texels(), *font->outlined()->FindGlyph('H'));
    const Texel rim = FirstSolid(outlined);
    EXPECT_LT(rim.r + rim.g + rim.b, 3u * 80u) << "the rim comes first, dark";
    bool white = false;
    for (const Texel& t : outlined) white = white || (t.a > 250 && t.r > 250 && t.g > 250);
    EXPECT_TRUE(white) << "the stems inside it are white, for the text's colour to tint";

    const Texel edge = FirstSolid(MiddleRow(font->texels(), *font->plain()->FindGlyph('H')));
    EXPECT_GT(edge.r + edge.g + edge.b, 3u * 250u) << "the plain glyph is white to its edge";
}

TEST_F(GameFontTest, TheAtlasKeepsNoFontFileOnceBuilt) {
    ASSERT_FALSE(atlas.ConfigData.empty());
    for (const ImFontConfig& config : atlas.ConfigData) EXPECT_EQ(config.FontData, nullptr);
    EXPECT_TRUE(font->outlined()->FindGlyph('H')->Visible) << "the glyphs stay";
}
