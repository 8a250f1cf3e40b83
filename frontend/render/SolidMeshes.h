// The solids every model is made of, built in code as flat-shaded triangle lists (each
// triangle carries its own face normal, so the facets show): unit sized and centred on the
// origin, as MeshRenderer describes them. Round solids come cut in three details, for what is
// large, middling or small on screen.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace SolidMeshes {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

enum class Solid { Box, Cylinder, Sphere, Capsule, Cone, Count };

// How finely a round solid is cut round its y axis: 12, 8 or 6 sides (and half as many rings
// pole to pole). A box is the same at every detail.
enum class Detail { Fine, Middle, Coarse, Count };

int SidesOf(Detail detail);

// The coarsest detail whose outline strays at most `error` pixels from the true round outline
// of a solid `radius` pixels across the middle (a polygon of n sides falls short of its circle
// by radius * (1 - cos(pi / n))).
Detail DetailFor(float radius, float error);

// The triangles of one solid, three vertices each.
std::vector<Vertex> Build(Solid solid, Detail detail = Detail::Fine);

}  // namespace SolidMeshes
