// The one compiled copy of stb_image_write for the web build (the native build links the
// packaged library, which holds it).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
