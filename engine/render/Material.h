// What a model's surface looks like: its main colour. Objects may share one material; an
// object that changes its colour on its own takes its own copy first (MeshRenderer::MaterialAt).
#pragma once

#include <glm/glm.hpp>
#include <string>

struct Material {
    std::string name;
    glm::vec4 mainColor{1.0f};  // red, green, blue, alpha, each 0 to 1
};
