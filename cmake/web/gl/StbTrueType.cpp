// The one compiled copy of stb_truetype for the web build, with which the window measures the
// font's glyphs (the native build links the packaged library, which holds it).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
