// The OpenGL functions the window draws with, and the one shader line that differs between the
// targets: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3 (WebGL2) in a browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>

namespace Gl {

#ifdef __EMSCRIPTEN__
// GLSL ES 3.00 has no default float precision in fragment shaders, nor for shadow samplers.
inline constexpr const char* SHADER_PRELUDE =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* SHADER_PRELUDE = "#version 330 core\n";
#endif

// GL takes an offset into the bound buffer in the place of a pointer.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace Gl
