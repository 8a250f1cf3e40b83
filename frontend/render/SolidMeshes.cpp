/*
 * Turns a solid and a detail into a plain list of triangles, computed afresh on each call with no
 * state kept between calls. Round solids start as a profile of (radius, height) points running
 * from the bottom of the axis to the top, which is swept round y into strips of quads and pole
 * triangles. The box is built directly from its six faces. Both ways end in the same triangle
 * step, which settles winding and face normal from a rough outward direction, so callers need not
 * order their corners by hand.
 */
#include "frontend/render/SolidMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SolidMeshes {
namespace {

// Adds a triangle facing away from the solid's centre line (the y axis), whatever its winding.
void Triangle(std::vector<Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    float length = glm::length(normal);
    if (length < 1e-9f) return;  // a degenerate sliver at a pole
    normal /= length;
    // Swapping two corners reverses the cross product, so the normal is negated with it and
    // winding and normal keep agreeing.
    if (glm::dot(normal, outward) < 0.0f) {
        std::swap(b, c);
        normal = -normal;
    }
    out.push_back({a, normal});
    out.push_back({b, normal});
    out.push_back({c, normal});
}

// The corners must go round the edge in order, since the split runs along the a-c diagonal.
void Quad(std::vector<Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          glm::vec3 outward) {
    Triangle(out, a, b, c, outward);
    Triangle(out, a, c, d, outward);
}

glm::vec3 Around(int side, int sides, float radius, float y) {
    float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / static_cast<float>(sides);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

std::vector<Vertex> Box() {
    std::vector<Vertex> out;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // For axis 0 and sign -1 the face centre is (-0.5, 0, 0), with u along y and v along
            // z. The corners then wind towards +x, and Triangle turns them round.
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            glm::vec3 c = n * 0.5f;
            Quad(out, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return out;
}

// A surface of revolution around y through the given (radius, height) profile points.
std::vector<Vertex> Revolve(const std::vector<glm::vec2>& profile, int sides) {
    std::vector<Vertex> out;
    for (std::size_t p = 0; p + 1 < profile.size(); ++p)
        for (int s = 0; s < sides; ++s) {
            glm::vec3 a = Around(s, sides, profile[p].x, profile[p].y);
            glm::vec3 b = Around(s + 1, sides, profile[p].x, profile[p].y);
            glm::vec3 c = Around(s + 1, sides, profile[p + 1].x, profile[p + 1].y);
            glm::vec3 d = Around(s, sides, profile[p + 1].x, profile[p + 1].y);
            glm::vec3 mid = (a + b + c + d) * 0.25f;
            // Only the side of the face this points to matters, not its length. A flat ring takes
            // the sign of its height, so it must not lie at y = 0, where the vector would vanish
            // and the winding go unchecked.
            glm::vec3 outward = glm::vec3(mid.x, 0.0f, mid.z);
            // Flat caps face straight up or down.
            if (profile[p].y == profile[p + 1].y)
                outward = {0.0f, profile[p].y, 0.0f};
            else if (glm::length(outward) < 1e-6f)
                outward = {0.0f, mid.y, 0.0f};
            else
                outward += glm::vec3(0.0f, mid.y * 0.5f, 0.0f);
            // At a pole two corners coincide, so one triangle is enough. The tolerance is needed
            // because sin(pi) and cos(pi / 2) in floats miss zero slightly.
            if (profile[p].x < 1e-6f)
                Triangle(out, a, c, d, outward);
            else if (profile[p + 1].x < 1e-6f)
                Triangle(out, a, b, c, outward);
            else
                Quad(out, a, b, c, d, outward);
        }
    return out;
}

// Quarter circle from the equator (at height `base`) to the pole, `reach` high, in `steps`.
void Cap(std::vector<glm::vec2>& profile, float base, float reach, bool up, int steps) {
    // Starts at 1, so the equator point itself is left to the caller.
    for (int r = 1; r <= steps; ++r) {
        float angle =
            0.5f * std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(steps);
        float y = base + (up ? 1.0f : -1.0f) * reach * std::sin(angle);
        profile.push_back({0.5f * std::cos(angle), y});
    }
}

}  // namespace

int SidesOf(Detail detail) {
    switch (detail) {
        case Detail::Middle:
            return 8;
        case Detail::Coarse:
            return 6;
        case Detail::Fine:
        case Detail::Count:
            break;
    }
    return 12;  // enough to read as round, few enough to look low-poly
}

Detail DetailFor(float radius, float error) {
    // Coarsest first, so the first fit wins. With an error of 0.5, radius 3 strays 0.40 at 6 sides
    // and gets Coarse; radius 5 strays 0.67, then 0.38 at 8 sides, and gets Middle; radius 10 gets
    // Fine.
    for (Detail detail : {Detail::Coarse, Detail::Middle}) {
        const float sides = static_cast<float>(SidesOf(detail));
        if (radius * (1.0f - std::cos(std::numbers::pi_v<float> / sides)) <= error) return detail;
    }
    return Detail::Fine;
}

std::vector<Vertex> Build(Solid solid, Detail detail) {
    const int sides = SidesOf(detail);
    const int rings = sides / 2;  // sphere and capsule, pole to pole
    switch (solid) {
        case Solid::Box:
            return Box();
        case Solid::Cylinder:
            // Starting and ending at radius 0 closes the solid with its two flat caps.
            return Revolve({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, sides);
        case Solid::Cone:
            return Revolve({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, sides);
        case Solid::Sphere: {
            std::vector<glm::vec2> profile;
            for (int r = 0; r <= rings; ++r) {
                float angle =
                    std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
                profile.push_back({0.5f * std::sin(angle), -0.5f * std::cos(angle)});
            }
            return Revolve(profile, sides);
        }
        case Solid::Capsule: {
            // Rounded ends of a quarter metre on a straight half metre, 1 m in all.
            std::vector<glm::vec2> profile{{0.0f, -0.5f}};
            std::vector<glm::vec2> bottom;
            // 3, 2 or 1 steps for 12, 8 or 6 sides. At least one is needed, as the reversed copy
            // below skips an element.
            const int steps = std::max(1, rings / 2);
            Cap(bottom, -0.25f, 0.25f, false, steps);
            // Cap runs from equator to pole, so the lower end is copied backwards, without the
            // pole already in the profile.
            for (auto it = bottom.rbegin() + 1; it != bottom.rend(); ++it) profile.push_back(*it);
            profile.push_back({0.5f, -0.25f});
            profile.push_back({0.5f, 0.25f});
            Cap(profile, 0.25f, 0.25f, true, steps);
            return Revolve(profile, sides);
        }
        case Solid::Count:
            break;
    }
    return {};
}

}  // namespace SolidMeshes
