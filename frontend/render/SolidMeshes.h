// The solids every model is made of, built in code as flat-shaded triangle lists (each
// triangle carries its own face normal, so the facets show): unit sized and centred on the
// origin, as MeshRenderer describes them.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace SolidMeshes {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

enum class Solid { Box, Cylinder, Sphere, Capsule, Cone, Count };

// The triangles of one solid, three vertices each.
std::vector<Vertex> Build(Solid solid);

}  // namespace SolidMeshes
