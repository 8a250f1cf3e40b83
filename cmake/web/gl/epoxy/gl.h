// The window's OpenGL header on the web: WebGL2 is OpenGL ES 3.0, whose functions emscripten
// provides directly, without a loader.
#pragma once

#include <GLES3/gl3.h>
