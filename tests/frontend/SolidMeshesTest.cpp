// The solids at each detail are closed, face outwards and keep their size, the coarser with fewer
// triangles; and a solid's detail follows how large it is on screen, so that its outline strays
// less than the allowed error from the round one.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "frontend/render/SolidMeshes.h"

namespace {

using SolidMeshes::Detail;
using SolidMeshes::Solid;

// The volume the triangles close in (the sum of the tetrahedra from the centre to each face).
float Volume(const std::vector<SolidMeshes::Vertex>& vertices) {
    float volume = 0.0f;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        volume += glm::dot(vertices[i].position,
                           glm::cross(vertices[i + 1].position, vertices[i + 2].position)) /
                  6.0f;
    return volume;
}

struct Round {
    Solid solid;
    float volume;  // of the true round solid, unit sized
};

constexpr float PI = std::numbers::pi_v<float>;
const Round ROUND[] = {
    {Solid::Cylinder, PI * 0.25f},
    {Solid::Sphere, PI / 6.0f},
    {Solid::Capsule, PI * 0.25f * 0.5f + 4.0f / 3.0f * PI * 0.25f * 0.25f},  // half-ellipsoid ends
    {Solid::Cone, PI * 0.25f / 3.0f},
};

}  // namespace

TEST(SolidMeshesTest, EachDetailIsAClosedOutwardSolidOfNearlyTheTrueVolume) {
    for (const Round& round : ROUND) {
        std::size_t finer = 0;
        for (Detail detail : {Detail::Fine, Detail::Middle, Detail::Coarse}) {
            const auto vertices = SolidMeshes::Build(round.solid, detail);
            const int sides = SolidMeshes::SidesOf(detail);
            SCOPED_TRACE(testing::Message()
                         << "solid " << static_cast<int>(round.solid) << ", " << sides << " sides");
            ASSERT_EQ(vertices.size() % 3, 0u);
            for (std::size_t i = 0; i < vertices.size(); i += 3) {
                const glm::vec3 middle =
                    (vertices[i].position + vertices[i + 1].position + vertices[i + 2].position) /
                    3.0f;
                EXPECT_GT(glm::dot(vertices[i].normal, middle), 0.0f) << "triangle " << i / 3;
            }
            // Its corners lie on the round solid: a polygon of n sides holds n sin(2 pi / n) /
            // (2 pi) of its circle's area, and the rings (as many sides along as across) take
            // about as much again off a sphere's or a capsule's ends.
            const float share = static_cast<float>(sides) *
                                std::sin(2.0f * PI / static_cast<float>(sides)) / (2.0f * PI);
            const float volume = Volume(vertices);
            EXPECT_LE(volume, round.volume * share * 1.001f);
            EXPECT_GE(volume, round.volume * share * share * share);
            if (finer) {
                EXPECT_LT(vertices.size(), finer) << "fewer triangles than the finer cut";
            }
            finer = vertices.size();
        }
    }
}

TEST(SolidMeshesTest, ABoxIsTheSameAtEveryDetail) {
    const auto fine = SolidMeshes::Build(Solid::Box, Detail::Fine);
    EXPECT_EQ(fine.size(), 36u);
    EXPECT_NEAR(Volume(fine), 1.0f, 1e-5f);
    EXPECT_EQ(SolidMeshes::Build(Solid::Box, Detail::Coarse).size(), fine.size());
}

TEST(SolidMeshesTest, TheDetailFollowsTheSizeOnScreenWithinTheError) {
    struct Case {
        float radius, error;
        Detail detail;
    };
    const Case cases[] = {
        {0.5f, 0.6f, Detail::Coarse},  {4.0f, 0.6f, Detail::Coarse}, {5.0f, 0.6f, Detail::Middle},
        {7.5f, 0.6f, Detail::Middle},  {8.5f, 0.6f, Detail::Fine},   {200.0f, 0.6f, Detail::Fine},
        {20.0f, 2.0f, Detail::Middle}, {2.0f, 0.1f, Detail::Fine},
    };
    for (const Case& c : cases) {
        const Detail detail = SolidMeshes::DetailFor(c.radius, c.error);
        EXPECT_EQ(detail, c.detail) << c.radius << " px at " << c.error << " px";
        if (detail == Detail::Fine) continue;
        const float sides = static_cast<float>(SolidMeshes::SidesOf(detail));
        EXPECT_LE(c.radius * (1.0f - std::cos(PI / sides)), c.error) << c.radius << " px";
    }
}
