// Draws Dear ImGui's frame with the window's OpenGL: one program, one vertex array with its two
// buffers, the font atlas as a texture. It sets the state it draws with every frame and asks the
// driver for nothing (in a browser every question waits for the GPU's process), since the
// window's drawing is all its own: it leaves the scissor test off, as the scene's drawing
// needs it, and the rest of what it sets the scene's drawing sets again for itself.
#pragma once

#include <string>

#include "frontend/render/Gl.h"
#include "frontend/render/ShaderProgram.h"

class GameFont;
struct ImDrawData;

class UiRenderer {
public:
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
    ShaderProgram program_;
    GLint projectionAt_ = -1;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLsizeiptr vertexCapacity_ = 0, indexCapacity_ = 0;
    GLuint fontTexture_ = 0;
};
