// The game's font in Dear ImGui's atlas, plain and outlined: beside each glyph the atlas holds a
// copy with its dark outline baked round it, so that an outlined text is one quad per glyph
// instead of eight offset copies under the fill.
#pragma once

#include <imgui.h>

#include <memory>
#include <utility>
#include <vector>

class GameFont {
public:
    // How far the outline reaches round a glyph, as a share of the text's height; the outline
    // stands lower by half of that, so that it reads as a rim with a drop under it.
    static constexpr float EDGE = 0.06f;
    // The outline's colour, multiplied by the text's own: exact for white text, a darker shade
    // of a coloured one.
    static constexpr float RIM_RGB[3] = {40.0f / 255.0f, 30.0f / 255.0f, 20.0f / 255.0f};

    // The atlas's picture for the UI's texture, two bytes a texel: the share of the text's own
    // colour in it (the rest is the rim's; 255 for everything but a rim) and its coverage.
    struct Texels {
        int width = 0, height = 0;
        std::vector<unsigned char> shareAndCover;
    };

    // Loads the game's font at `pixels` into `atlas` (Dear ImGui's own small font, with a
    // warning line, when the file is missing), builds the atlas and bakes the outlined glyphs
    // into the font's texels. The font lives as long as the atlas, which is built once: it
    // keeps neither the font file nor texels of its own.
    static std::unique_ptr<GameFont> Load(ImFontAtlas& atlas, float pixels);

    ImFont* plain() const { return plain_; }
    // The same font whose glyphs carry their outline; light text drawn with it gets a dark rim.
    const ImFont* outlined() const { return &outlined_; }
    const Texels& texels() const { return texels_; }
    // Hands the texels over once, for the texture: the font keeps no copy of them after.
    Texels TakeTexels() { return std::move(texels_); }

private:
    // A glyph's room in the atlas for its outlined copy.
    struct Room {
        ImWchar codepoint;
        int rect;  // the atlas's custom rectangle
    };

    explicit GameFont(ImFont* plain) : plain_(plain) {}
    std::vector<Room> ReserveRooms(ImFontAtlas& atlas) const;
    void Bake(ImFontAtlas& atlas, const std::vector<Room>& rooms);
    static void LetGoOfFontFiles(ImFontAtlas& atlas);

    ImFont* plain_;
    ImFont outlined_;
    Texels texels_;
};
