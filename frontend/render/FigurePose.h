// The "Figure" model: a person about 1.8 m tall, feet on the origin, facing +z, made of simple
// solids and posed in code from the animator's "AS" value: idle breathing, walking legs and
// swinging arms, arms steadying the stack on the back while carrying.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "frontend/render/SolidMeshes.h"

namespace FigurePose {

// Which colour a part takes: a material of the figure's renderer, or a fixed one.
enum class Paint { Shirt, Trousers, Skin, Eyes };

struct Part {
    SolidMeshes::Solid solid;
    Paint paint;
    glm::mat4 local;  // in the figure's own space
};

inline constexpr int PART_COUNT = 11;
using Parts = std::array<Part, PART_COUNT>;

// The figure's parts for an "AS" value (0 idle, 1 walking, 2 idle carrying, 3 walking
// carrying), at `walkPhase` radians into the stride and `time` seconds (breathing).
void Pose(int animationState, float walkPhase, float time, Parts& parts);

// Material index of a paint (shirt 0, trousers 1, skin 2); -1 for the fixed eye colour.
int MaterialOf(Paint paint);

}  // namespace FigurePose
