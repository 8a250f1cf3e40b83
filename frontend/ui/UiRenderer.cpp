#include "frontend/ui/UiRenderer.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "engine/log/Log.h"
#include "frontend/ui/GameFont.h"

namespace {

constexpr GLuint POSITION = 0, UV = 1, COLOR = 2;

const char* VERTEX = R"(
layout(location = 0) in vec2 Position;
layout(location = 1) in vec2 UV;
layout(location = 2) in vec4 Color;
uniform mat4 ProjMtx;
out vec2 Frag_UV;
out vec4 Frag_Color;
void main() {
    Frag_UV = UV;
    Frag_Color = Color;
    gl_Position = ProjMtx * vec4(Position.xy, 0, 1);
}
)";

// Medium precision in a browser, as Dear ImGui's own backend draws there.
// The font's texture holds two bytes a texel: the share of the text's own colour (the rest is
// the outline's rim colour) and the coverage.
const char* FRAGMENT = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D Texture;
uniform vec3 RimColor;
in vec2 Frag_UV;
in vec4 Frag_Color;
layout(location = 0) out vec4 Out_Color;
void main() {
    vec2 texel = texture(Texture, Frag_UV.st).rg;
    Out_Color = Frag_Color * vec4(mix(RimColor, vec3(1.0), texel.r), texel.g);
}
)";

// The shapes' colour is their vertices' alone (where the texture's white texel gives the same).
const char* PLAIN_FRAGMENT = R"(
#ifdef GL_ES
precision mediump float;
#endif
in vec4 Frag_Color;
layout(location = 0) out vec4 Out_Color;
void main() { Out_Color = Frag_Color; }
)";

GLuint TextureOf(ImTextureID id) {
    return static_cast<GLuint>(reinterpret_cast<std::intptr_t>(id));
}

// Grows a buffer bound at `target` to hold `bytes`, then fills its start with `data`.
void Fill(GLenum target, GLsizeiptr& capacity, GLsizeiptr bytes, const void* data) {
    if (capacity < bytes) {
        capacity = bytes;
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, bytes, data);
}

}  // namespace

UiRenderer::~UiRenderer() {
    if (!vertexArray_) return;  // never initialised: no GL objects, maybe no context
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

bool UiRenderer::Init(std::string& error) {
    if (!textured_.Build(VERTEX, FRAGMENT, error)) return false;
    texturedProjectionAt_ = textured_.Uniform("ProjMtx");
    glUseProgram(textured_.id());
    glUniform1i(textured_.Uniform("Texture"), 0);
    glUniform3fv(textured_.Uniform("RimColor"), 1, GameFont::RIM_RGB);
    glUseProgram(0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(POSITION);
    glEnableVertexAttribArray(UV);
    glEnableVertexAttribArray(COLOR);
    glVertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          Gl::BufferOffset(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          Gl::BufferOffset(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          Gl::BufferOffset(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::NewFrame(GameFont& font) {
    if (fontTexture_) return;
    ImGuiIO& io = ImGui::GetIO();
#ifndef __EMSCRIPTEN__
    // A draw list may pass 64K vertices: each draw names where its vertices start.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
#endif
    // Lines are shapes of their own rather than strips of the font texture's baked lines, so
    // that they draw without the texture too.
    ImGui::GetStyle().AntiAliasedLinesUseTex = false;
    // The texture holds the glyphs from now on: the font keeps their places, not their texels.
    const GameFont::Texels texels = font.TakeTexels();
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, texels.width, texels.height, 0, GL_RG, GL_UNSIGNED_BYTE,
                 texels.shareAndCover.data());
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
}

bool UiRenderer::PlainReady() {
    if (plainTried_) return plainProjectionAt_ >= 0;
    plainTried_ = true;
    std::string error;
    if (plain_.Build(VERTEX, PLAIN_FRAGMENT, error))
        plainProjectionAt_ = plain_.Uniform("ProjMtx");
    else
        Log::Error("The UI's shapes program cannot be made ({}); the glyphs' program draws them",
                   error);
    return plainProjectionAt_ >= 0;
}

void UiRenderer::Draw(const ImDrawData& data) {
    const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    if (width <= 0 || height <= 0) return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // The display's rectangle, top left to bottom right, onto GL's clip space.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    const float projection[4][4] = {{2.0f / (r - l), 0.0f, 0.0f, 0.0f},
                                    {0.0f, 2.0f / (t - b), 0.0f, 0.0f},
                                    {0.0f, 0.0f, -1.0f, 0.0f},
                                    {(r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f}};
    // The first frame draws its shapes with the glyphs' program, which gives them the same
    // colour: the shapes' own is made from the second frame on, so that the start shows its
    // first frame sooner.
    const bool plain = framesDrawn_++ > 0 && PlainReady();
    if (plain) {
        glUseProgram(plain_.id());
        glUniformMatrix4fv(plainProjectionAt_, 1, GL_FALSE, &projection[0][0]);
    }
    glUseProgram(textured_.id());
    glUniformMatrix4fv(texturedProjectionAt_, 1, GL_FALSE, &projection[0][0]);
    bool texturedInUse = true;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    const ImVec2 offset = data.DisplayPos, scale = data.FramebufferScale;
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        Fill(GL_ARRAY_BUFFER, vertexCapacity_,
             static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
             list.VtxBuffer.Data);
        Fill(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_,
             static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            // The clipping rectangle in the framebuffer's pixels, rows from the bottom.
            const ImVec2 low((command.ClipRect.x - offset.x) * scale.x,
                             (command.ClipRect.y - offset.y) * scale.y);
            const ImVec2 high((command.ClipRect.z - offset.x) * scale.x,
                              (command.ClipRect.w - offset.y) * scale.y);
            if (high.x <= low.x || high.y <= low.y) continue;
            glScissor(static_cast<int>(low.x),
                      static_cast<int>(static_cast<float>(height) - high.y),
                      static_cast<int>(high.x - low.x), static_cast<int>(high.y - low.y));
            const bool shapes = command.GetTexID() == PLAIN_SHAPES;
            const bool textured = !plain || !shapes;
            if (textured != texturedInUse) {
                glUseProgram(textured ? textured_.id() : plain_.id());
                texturedInUse = textured;
            }
            // Shapes drawn by the glyphs' program read the font's white texel, where their
            // corners point.
            if (textured)
                glBindTexture(GL_TEXTURE_2D, shapes ? fontTexture_ : TextureOf(command.GetTexID()));
            const void* first = Gl::BufferOffset(command.IdxOffset * sizeof(ImDrawIdx));
            const auto count = static_cast<GLsizei>(command.ElemCount);
#ifdef __EMSCRIPTEN__
            glDrawElements(GL_TRIANGLES, count, indexType, first);
#else
            glDrawElementsBaseVertex(GL_TRIANGLES, count, indexType, first,
                                     static_cast<GLint>(command.VtxOffset));
#endif
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}
