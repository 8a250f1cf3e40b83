#include "frontend/ui/GameFont.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "frontend/internal/FontFile.h"

namespace {

// The opacity of each of the outline's eight copies.
constexpr float EDGE_ALPHA = 0.75f;

// The outline's copies' offsets round a glyph, and the margins they need, in pixels of the
// font's size. The outlined glyphs are kept one texel to a pixel (the plain ones are three to a
// pixel sideways, for placing them between pixels), which keeps the atlas and its making small.
struct Margins {
    int reach, drop;
    int side, top, bottom;
};

Margins MarginsOf(float fontPixels) {
    const float reach = GameFont::EDGE * fontPixels;
    Margins m{};
    m.reach = std::max(1, static_cast<int>(std::lround(reach)));
    m.drop = static_cast<int>(std::lround(0.5f * reach));
    m.side = m.reach + 1;
    m.top = m.reach + 1;
    m.bottom = m.reach + m.drop + 1;
    return m;
}

// A glyph's coverage at one texel a pixel, with the margins round it clear, and a clear band
// beyond them as wide as the outline's offsets, so that reading round any texel needs no checks.
class Coverage {
public:
    Coverage(int width, int height, int band)
        : width_(width),
          height_(height),
          band_(band),
          stride_(static_cast<std::size_t>(width + 2 * band)),
          alpha_(stride_ * static_cast<std::size_t>(height + 2 * band)) {}
    int width() const { return width_; }
    int height() const { return height_; }
    float At(int x, int y) const { return alpha_[IndexOf(x, y)]; }
    void Set(int x, int y, float alpha) { alpha_[IndexOf(x, y)] = alpha; }

private:
    std::size_t IndexOf(int x, int y) const {
        return static_cast<std::size_t>(y + band_) * stride_ + static_cast<std::size_t>(x + band_);
    }

    int width_, height_, band_;
    std::size_t stride_;
    std::vector<float> alpha_;
};

// The plain glyph's coverage, from its texels in the atlas, sampled at each pixel's centre.
Coverage CoverageOf(const ImFontGlyph& glyph, const Margins& m, const unsigned char* atlas,
                    int atlasWidth, int atlasHeight) {
    const float x0 = glyph.U0 * static_cast<float>(atlasWidth);
    const float y0 = glyph.V0 * static_cast<float>(atlasHeight);
    const float texelsX =
        (glyph.U1 - glyph.U0) * static_cast<float>(atlasWidth) / (glyph.X1 - glyph.X0);
    const float texelsY =
        (glyph.V1 - glyph.V0) * static_cast<float>(atlasHeight) / (glyph.Y1 - glyph.Y0);
    const int width = static_cast<int>(std::ceil(glyph.X1 - glyph.X0 - 1e-3f));
    const int height = static_cast<int>(std::ceil(glyph.Y1 - glyph.Y0 - 1e-3f));
    Coverage coverage(width + 2 * m.side, height + m.top + m.bottom, m.reach + m.drop);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int u = std::min(static_cast<int>(x0 + (static_cast<float>(x) + 0.5f) * texelsX),
                                   static_cast<int>(glyph.U1 * static_cast<float>(atlasWidth)) - 1);
            const int v =
                std::min(static_cast<int>(y0 + (static_cast<float>(y) + 0.5f) * texelsY),
                         static_cast<int>(glyph.V1 * static_cast<float>(atlasHeight)) - 1);
            coverage.Set(x + m.side, y + m.top,
                         static_cast<float>(atlas[v * atlasWidth + u]) / 255.0f);
        }
    return coverage;
}

// One texel of an outlined glyph: the fill over the outline's eight copies, each offset as the
// copies were drawn, as the share of the text's colour in it and its coverage. A clear texel
// has the rim's colour: the filter that blends a rim texel with its clear neighbour then fades
// the rim instead of lightening it.
std::pair<unsigned char, unsigned char> Outlined(const Coverage& glyph, const Margins& m, int x,
                                                 int y) {
    float clear = 1.0f;
    for (int dx : {-m.reach, 0, m.reach})
        for (int dy : {-m.reach, 0, m.reach})
            if (dx != 0 || dy != 0) clear *= 1.0f - EDGE_ALPHA * glyph.At(x - dx, y - dy - m.drop);
    const float fill = glyph.At(x, y);
    const float edge = (1.0f - clear) * (1.0f - fill);
    const float alpha = fill + edge;
    if (alpha <= 0.0f) return {0, 0};
    // Each byte value stands for an equal share of 0 to 1 (a rounding call per texel would
    // cost more than the rest of the bake).
    auto byte = [](float share) { return static_cast<unsigned char>(share * 255.99f); };
    return {byte(fill / alpha), byte(alpha)};
}

}  // namespace

std::unique_ptr<GameFont> GameFont::Load(ImFontAtlas& atlas, float pixels) {
    ImFont* font = nullptr;
    if (auto file = FontFile::Find())
        font = atlas.AddFontFromFileTTF(file->string().c_str(), pixels);
    if (!font) {
        Log::Warning("The game's font was not found; texts use Dear ImGui's own small font");
        font = atlas.AddFontDefault();
    }
    std::unique_ptr<GameFont> loaded(new GameFont(font));
    loaded->Bake(atlas, loaded->ReserveRooms(atlas));
    LetGoOfFontFiles(atlas);
    atlas.ClearTexData();  // the font's texels hold the picture now
    return loaded;
}

// The glyphs are in the atlas now and it is never built again: the font file's bytes it read
// (about 0.7 MB for the game's font) can go.
void GameFont::LetGoOfFontFiles(ImFontAtlas& atlas) {
    for (ImFontConfig& config : atlas.ConfigData)
        if (config.FontDataOwnedByAtlas) {
            IM_FREE(config.FontData);
            config.FontData = nullptr;
            config.FontDataSize = 0;
        }
}

// Each glyph's room is its box as the atlas's builder measures it (the same measure, so the
// builder's glyph fits), at one texel a pixel, grown by the outline's margins.
std::vector<GameFont::Room> GameFont::ReserveRooms(ImFontAtlas& atlas) const {
    std::vector<Room> rooms;
    const ImFontConfig& config = atlas.ConfigData.back();
    const auto* data = static_cast<const unsigned char*>(config.FontData);
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, config.FontNo)))
        return rooms;
    const float scale = stbtt_ScaleForPixelHeight(&info, config.SizePixels);
    const Margins m = MarginsOf(config.SizePixels);
    const ImWchar* ranges = config.GlyphRanges ? config.GlyphRanges : atlas.GetGlyphRangesDefault();
    for (; ranges[0]; ranges += 2)
        for (unsigned c = ranges[0]; c <= ranges[1]; ++c) {
            const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(
                &info, index, scale * static_cast<float>(config.OversampleH),
                scale * static_cast<float>(config.OversampleV), 0, 0, &x0, &y0, &x1, &y1);
            if (index == 0 || x1 <= x0 || y1 <= y0) continue;  // not in the font, or blank
            // The builder's glyph is `texels` + oversample - 1 wide; its pixels, rounded up.
            auto pixels = [](int texels, int oversample) {
                return (texels + 2 * oversample - 2) / oversample;
            };
            const int width = pixels(x1 - x0, config.OversampleH) + 2 * m.side;
            const int height = pixels(y1 - y0, config.OversampleV) + m.top + m.bottom;
            rooms.push_back({static_cast<ImWchar>(c), atlas.AddCustomRectRegular(width, height)});
        }
    return rooms;
}

// Builds the atlas and takes its coverage into the font's texels, then draws each glyph's
// outlined copy into its room and points the outlined font's glyph there. A glyph whose room is too
// small (should the builder measure otherwise) keeps its plain look.
void GameFont::Bake(ImFontAtlas& atlas, const std::vector<Room>& rooms) {
    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    texels_ = {width, height, std::vector<unsigned char>(2 * count)};
    for (std::size_t i = 0; i < count; ++i) {
        texels_.shareAndCover[2 * i] = 255;
        texels_.shareAndCover[2 * i + 1] = alpha[i];
    }
    outlined_ = *plain_;
    if (plain_->FallbackGlyph)
        outlined_.FallbackGlyph =
            outlined_.Glyphs.Data + (plain_->FallbackGlyph - plain_->Glyphs.Data);
    const Margins m = MarginsOf(plain_->FontSize);
    for (const Room& room : rooms) {
        const ImFontGlyph* plain = plain_->FindGlyphNoFallback(room.codepoint);
        if (!plain || !plain->Visible) continue;
        const Coverage glyph = CoverageOf(*plain, m, alpha, width, height);
        const ImFontAtlasCustomRect& rect = *atlas.GetCustomRectByIndex(room.rect);
        if (glyph.width() > rect.Width || glyph.height() > rect.Height) continue;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x) {
                const auto at = 2 * (static_cast<std::size_t>(rect.Y + y) * width + rect.X + x);
                std::tie(texels_.shareAndCover[at], texels_.shareAndCover[at + 1]) =
                    Outlined(glyph, m, x, y);
            }
        ImFontGlyph& outlined = outlined_.Glyphs[outlined_.IndexLookup[room.codepoint]];
        outlined.X0 = plain->X0 - static_cast<float>(m.side);
        outlined.Y0 = plain->Y0 - static_cast<float>(m.top);
        outlined.X1 = outlined.X0 + static_cast<float>(glyph.width());
        outlined.Y1 = outlined.Y0 + static_cast<float>(glyph.height());
        outlined.U0 = static_cast<float>(rect.X) / static_cast<float>(width);
        outlined.V0 = static_cast<float>(rect.Y) / static_cast<float>(height);
        outlined.U1 = static_cast<float>(rect.X + glyph.width()) / static_cast<float>(width);
        outlined.V1 = static_cast<float>(rect.Y + glyph.height()) / static_cast<float>(height);
    }
}
