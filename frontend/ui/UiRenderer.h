// Draws Dear ImGui's frame with the window's OpenGL: one vertex array with its two buffers, the
// font atlas as a texture, and two programs: one for the glyphs, one that reads no texture for
// the shapes that the painters push with PLAIN_SHAPES (a software renderer's texture lookup is
// its dearest step, and most of the UI's pixels are shapes), made at the second frame. It sets the
// state it draws with every frame and asks the driver for nothing (in a browser every question
// waits for the GPU's process), since the window's drawing is all its own: it leaves the scissor
// test off, as the scene's drawing needs it, and the rest of what it sets the scene's drawing sets
// again for itself.
#pragma once

#include <imgui.h>

#include <string>

#include "frontend/render/Gl.h"
#include "frontend/render/ShaderProgram.h"

class GameFont;

class UiRenderer {
public:
    // The texture a draw list's shapes are pushed with: drawn in their vertices' colour alone.
    static constexpr ImTextureID PLAIN_SHAPES = nullptr;

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Makes the program and the buffers; false with the reason when the context cannot run it.
    bool Init(std::string& error);
    // Call before ImGui::NewFrame: the first time, the font's texels go into the texture.
    void NewFrame(GameFont& font);
    // Draws the frame's draw lists over the bound framebuffer.
    void Draw(const ImDrawData& data);

private:
    // The shapes' program, made at the second frame; false (the shapes drawn by the glyphs'
    // program) should it fail.
    bool PlainReady();

    ShaderProgram textured_, plain_;
    GLint texturedProjectionAt_ = -1, plainProjectionAt_ = -1;
    bool plainTried_ = false;
    long framesDrawn_ = 0;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLsizeiptr vertexCapacity_ = 0, indexCapacity_ = 0;
    GLuint fontTexture_ = 0;
};
