/*
 * Dresses the land in and around the farm with still and drifting models, all under one
 * "Countryside" object. Add turns the farm's ground into a Land rectangle, and the steps use it,
 * or the layout itself, to keep the farm, the road along z = 0 and the stations free. The steps
 * that scatter things share one Scatter, so their order and the number of draws they make are part
 * of the result: an extra draw early on changes what comes after it. Points on the ground are vec2
 * values whose y is the world's z.
 */
#include "content/scenery/Countryside.h"

#include <array>
#include <cmath>
#include <vector>

#include "content/SceneModels.h"
#include "content/farm/PropBuilder.h"
#include "content/scenery/ScenePieces.h"
#include "engine/core/World.h"
#include "game/feedback/Oscillator.h"

namespace Countryside {
namespace {

using SceneModels::Child;
using SceneModels::Model;
using ScenePieces::Scatter;
using ScenePieces::Standing;

namespace Colour {
constexpr glm::vec4 MEADOW{0.42f, 0.72f, 0.31f, 1.0f};
constexpr glm::vec4 HILL{0.36f, 0.64f, 0.30f, 1.0f};
constexpr glm::vec4 FAR_HILL{0.40f, 0.66f, 0.42f, 1.0f};
constexpr glm::vec4 ROAD{0.80f, 0.70f, 0.52f, 1.0f};
constexpr glm::vec4 FENCE{0.93f, 0.92f, 0.88f, 1.0f};
constexpr glm::vec4 TRUNK{0.55f, 0.37f, 0.22f, 1.0f};
constexpr glm::vec4 BIRD{0.98f, 0.98f, 0.98f, 1.0f};
constexpr glm::vec4 TUFT{0.30f, 0.62f, 0.24f, 1.0f};
// The sizes of these three palettes are tied to the factors that pick from them: 2.99 in Tree,
// 3.99 in Fields, 4.99 in Flowers and the % 5 in Flyers. A colour added or removed needs its
// factor changed too, or it is never picked or is read past the end.
constexpr std::array<glm::vec4, 3> LEAVES{glm::vec4{0.20f, 0.58f, 0.25f, 1.0f},
                                          glm::vec4{0.28f, 0.66f, 0.27f, 1.0f},
                                          glm::vec4{0.17f, 0.50f, 0.30f, 1.0f}};
constexpr std::array<glm::vec4, 4> CROPS{
    glm::vec4{0.95f, 0.80f, 0.35f, 1.0f}, glm::vec4{0.55f, 0.80f, 0.30f, 1.0f},
    glm::vec4{0.62f, 0.45f, 0.30f, 1.0f}, glm::vec4{0.75f, 0.62f, 0.88f, 1.0f}};
constexpr std::array<glm::vec4, 5> FLOWERS{
    glm::vec4{0.98f, 0.35f, 0.40f, 1.0f}, glm::vec4{1.0f, 0.88f, 0.25f, 1.0f},
    glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}, glm::vec4{0.95f, 0.55f, 0.85f, 1.0f},
    glm::vec4{0.60f, 0.50f, 0.95f, 1.0f}};
}  // namespace Colour

// Where the farm's own ground lies, and how far the land round it reaches.
struct Land {
    glm::vec2 low, high;  // the farm's ground, x and z
    // True when a point lies on the farm's ground or within `margin` of it.
    bool OnFarm(glm::vec2 at, float margin) const {
        // The tests are strict, so a point exactly `margin` outside is off the farm: with low.x =
        // -10 and a margin of 2.5, x = -12.5 no longer counts.
        return at.x > low.x - margin && at.x < high.x + margin && at.y > low.y - margin &&
               at.y < high.y + margin;
    }
};
constexpr float REACH = 150.0f;  // metres of land beyond the farm's middle on every side

glm::vec3 OnGround(glm::vec2 at) { return {at.x, 0.0f, at.y}; }

void Meadow(World& world, GameObject& land, const Land& farm) {
    const glm::vec2 middle = (farm.low + farm.high) * 0.5f;
    // Just under the farm's own grass, so the farm's ground shows where both lie.
    Model(world, land, "Meadow", Mesh::Box, Colour::MEADOW, {middle.x, -0.13f, middle.y},
          {REACH * 2.0f, 0.2f, REACH * 2.0f});
    // The road the truck drives off along, east from the farm's edge.
    const float roadLength = REACH - farm.high.x;
    // The road's top lies at -0.01, above the meadow's at -0.03, so it shows. It runs from the
    // farm's edge to x = 150: an edge at x = 20 gives a length of 130 and a middle at 85. The
    // farm's edge has to stay below REACH, or the length turns negative.
    Model(world, land, "Road", Mesh::Box, Colour::ROAD,
          {farm.high.x + roadLength * 0.5f, -0.02f, 0.0f}, {roadLength, 0.02f, 3.0f});
}

void Fence(World& world, GameObject& land, const Land& farm) {
    constexpr float OUT = 0.9f;  // just outside the farm's walls
    const glm::vec2 low = farm.low - OUT, high = farm.high + OUT;
    const glm::vec2 size = high - low;
    const glm::vec2 middle = (low + high) * 0.5f;
    for (float z : {low.y, high.y})
        for (float height : {0.45f, 0.85f})
            Model(world, land, "Rail", Mesh::Box, Colour::FENCE, {middle.x, height, z},
                  {size.x, 0.1f, 0.08f});
    for (float x : {low.x, high.x})
        for (float height : {0.45f, 0.85f})
            Model(world, land, "Rail", Mesh::Box, Colour::FENCE, {x, height, middle.y},
                  {0.08f, 0.1f, size.y});
    constexpr float STEP = 3.0f;
    // This loop sets the corner posts too. The extra 0.01 lets the last one through when the added
    // steps overshoot slightly: a side of 27 m gets ten posts, at 0, 3 and so on up to 27.
    for (float x = low.x; x <= high.x + 0.01f; x += STEP)
        for (float z : {low.y, high.y})
            Standing(world, land, "Post", Mesh::Box, Colour::FENCE, {x, 0.0f, z},
                     {0.16f, 1.05f, 0.16f});
    // Starts one step in and stops before the far end, because the corners already have their
    // posts.
    for (float z = low.y + STEP; z < high.y; z += STEP)
        for (float x : {low.x, high.x})
            Standing(world, land, "Post", Mesh::Box, Colour::FENCE, {x, 0.0f, z},
                     {0.16f, 1.05f, 0.16f});
}

// Patchwork fields in rows beyond the fence, each with its furrows.
void Fields(World& world, GameObject& land, const Land& farm, Scatter& scatter) {
    constexpr float FIELD = 14.0f, GAP = 2.0f;
    for (float x = -REACH * 0.6f; x < REACH * 0.6f; x += FIELD + GAP)
        for (float z = -REACH * 0.5f; z < REACH * 0.7f; z += FIELD + GAP) {
            const glm::vec2 centre{x + FIELD * 0.5f, z + FIELD * 0.5f};
            // The first test keeps a field's edge 3 m off the farm's ground. The second clears the
            // strip along the road: of the rows' centres, z = -4 is dropped and z = 12 stays,
            // whose near edge at z = 5 is well off the road's edge at 1.5.
            if (farm.OnFarm(centre, FIELD * 0.5f + 3.0f) || std::abs(centre.y) < 10.0f) continue;
            if (scatter.Next() < 0.35f) continue;  // meadow between some of them
            // The factor just under 4 keeps the index in range even for a draw of exactly 1, which
            // gives 3; a draw of 0.5 gives 1.995 and so index 1.
            const glm::vec4 crop = Colour::CROPS[static_cast<std::size_t>(scatter.Next() * 3.99f)];
            // The ground is the crop's colour darkened by 15 percent with its alpha kept, so the
            // brighter rows stand out on it.
            Standing(world, land, "Field", Mesh::Box, crop * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f),
                     OnGround(centre), {FIELD, 0.04f, FIELD});
            // The rows lie at -4.2, 0 and 4.2 m from the field's middle and start at 0.04, the
            // height of the field's slab, so they rest on it.
            for (int furrow = 0; furrow < 3; ++furrow)
                Standing(
                    world, land, "Row", Mesh::Box, crop,
                    OnGround(centre) +
                        glm::vec3(0.0f, 0.04f, FIELD * (static_cast<float>(furrow) - 1.0f) * 0.3f),
                    {FIELD - 1.0f, 0.3f, 1.6f});
        }
}

void Tree(World& world, GameObject& land, glm::vec2 at, Scatter& scatter) {
    const glm::vec3 base = OnGround(at);
    const float size = scatter.Between(0.8f, 1.4f);
    const glm::vec4 leaves = Colour::LEAVES[static_cast<std::size_t>(scatter.Next() * 2.99f)];
    Standing(world, land, "Trunk", Mesh::Cylinder, Colour::TRUNK, base,
             glm::vec3(0.4f, 1.3f, 0.4f) * size);
    // Both crowns scale with the trunk so that no gap opens at any size. The cone stands on its
    // base at 1.0 times the size, below the trunk's top at 1.3, while the sphere is placed by its
    // middle.
    if (scatter.Next() < 0.5f)
        Standing(world, land, "Crown", Mesh::Cone, leaves,
                 base + glm::vec3(0.0f, 1.0f * size, 0.0f), glm::vec3(2.2f, 3.0f, 2.2f) * size);
    else
        Model(world, land, "Crown", Mesh::Sphere, leaves, base + glm::vec3(0.0f, 2.2f * size, 0.0f),
              glm::vec3(2.4f, 2.2f, 2.4f) * size);
}

// A clump of flowers of one colour: two blooms side by side.
void Flowers(World& world, GameObject& land, glm::vec2 at, Scatter& scatter) {
    const glm::vec4 colour = Colour::FLOWERS[static_cast<std::size_t>(scatter.Next() * 4.99f)];
    for (float side : {-0.2f, 0.2f})
        Model(world, land, "Bloom", Mesh::Sphere, colour,
              OnGround(at) + glm::vec3(side, 0.16f, scatter.Between(-0.3f, 0.3f)), glm::vec3(0.3f));
}

// Woods between the fields and a ring of hills at the edge of sight.
void WoodsAndHills(World& world, GameObject& land, const Land& farm, Scatter& scatter) {
    // Counts tries, not trees: a point on the farm or within 3 m of the road's middle line is
    // dropped. Its two draws are spent all the same, and the braces fix their order, x before z.
    for (int i = 0; i < 90; ++i) {
        const glm::vec2 at{scatter.Between(-70.0f, 70.0f), scatter.Between(-60.0f, 80.0f)};
        if (!farm.OnFarm(at, 2.5f) && std::abs(at.y) > 3.0f) Tree(world, land, at, scatter);
    }
    constexpr int HILLS = 14;
    for (int i = 0; i < HILLS; ++i) {
        // Spreads the hills evenly, about 25.7 degrees apart, starting at +z; the -8 below shifts
        // the whole ring towards -z. With an even number of hills the two colours also alternate
        // where the ring closes.
        const float turn = 6.2832f * static_cast<float>(i) / HILLS;
        const float reach = scatter.Between(95.0f, 125.0f);
        const glm::vec3 size{scatter.Between(50.0f, 80.0f), scatter.Between(14.0f, 26.0f),
                             scatter.Between(40.0f, 60.0f)};
        // Centred at ground height, so only the upper half of each hill shows.
        Model(world, land, "Hill", Mesh::Sphere, i % 2 ? Colour::HILL : Colour::FAR_HILL,
              {std::sin(turn) * reach, 0.0f, std::cos(turn) * reach - 8.0f}, size);
    }
}

// Clumps of flowers and round bushes along the farm's edges, inside and out.
void FlowersAndBushes(World& world, GameObject& land, const Land& farm, Scatter& scatter) {
    auto clump = [&](glm::vec2 at) { Flowers(world, land, at, scatter); };
    // The farm's north strip, behind the barns, and the land just outside the fence.
    for (int i = 0; i < 18; ++i)
        clump({scatter.Between(farm.low.x + 1.0f, farm.high.x - 1.0f),
               scatter.Between(farm.high.y - 2.6f, farm.high.y - 0.6f)});
    for (int i = 0; i < 60; ++i) {
        const glm::vec2 at{scatter.Between(farm.low.x - 8.0f, farm.high.x + 8.0f),
                           scatter.Between(farm.low.y - 8.0f, farm.high.y + 10.0f)};
        // The margin of 1.5 reaches past the fence, which stands 0.9 m out, so plants start 0.6 m
        // beyond it. The second test keeps the road open.
        if (farm.OnFarm(at, 1.5f) || std::abs(at.y) < 2.5f) continue;
        // `i` also counts the dropped points, so bushes are only roughly a third of what is
        // planted. A bush is two overlapping spheres of different greens.
        if (i % 3 == 0) {
            Model(world, land, "Bush", Mesh::Sphere, Colour::LEAVES[1],
                  OnGround(at) + glm::vec3(0.0f, 0.5f, 0.0f), {1.4f, 1.1f, 1.3f});
            Model(world, land, "Bush", Mesh::Sphere, Colour::LEAVES[0],
                  OnGround(at) + glm::vec3(0.6f, 0.4f, 0.3f), {0.9f, 0.8f, 0.9f});
        } else {
            clump(at);
        }
    }
}

// The places on the farm where its things stand, which the grass and flowers keep clear of.
std::vector<glm::vec2> Occupied(const FarmLayout& farm) {
    std::vector<glm::vec2> places;
    auto add = [&places](glm::vec3 at) { places.emplace_back(at.x, at.z); };
    auto addLine = [&](const FarmLayout::HayProducer& hay,
                       const FarmLayout::MilkCrateStation& crates,
                       const FarmLayout::InputStation& packs) {
        // Whatever stands in a line has to be listed here, or grass and flowers can grow through
        // it.
        for (glm::vec3 at : {hay.producer.area.position, hay.payIn.pad.position, hay.farmer,
                             crates.station.area.position, crates.station.producer.area.position,
                             crates.station.payIn.pad.position, crates.farmer, packs.area.position,
                             packs.producer.area.position, packs.payIn.pad.position})
            add(at);
    };
    for (const FarmLayout::Line& line : farm.lines)
        addLine(line.hayProducer, line.milkCrateStation, line.milkPackStation);
    add(farm.truck.area.position);
    add(farm.truck.moneyPile.area.position);
    add(farm.player.position);
    add(farm.hiringPost.area.position);
    for (const FarmLayout::UpgradeStation& station : farm.upgrades) add(station.area.position);
    // Only the fence's pad is a point to avoid; its body is long, so Grassland tests it as a
    // rectangle.
    for (const FarmLayout::Fence& fence : farm.fences) add(fence.payIn.pad.position);
    return places;
}

// Tufts of long grass and clumps of flowers on the farm's open grass, clear of its stations,
// pads and fences.
void Grassland(World& world, GameObject& land, const FarmLayout& farm, const Land& ground,
               Scatter& scatter) {
    // Both lists are built once, as `clear` goes through them for each of the 260 tries.
    const std::vector<glm::vec2> occupied = Occupied(farm);
    const std::vector<PropBuilder::Path> paths = PropBuilder::LinePaths(farm);
    auto clear = [&](glm::vec2 at) {
        for (glm::vec2 place : occupied)
            if (glm::distance(place, at) < 3.5f) return false;
        for (const FarmLayout::Fence& fence : farm.fences) {
            // Half the fence plus 0.8 m on each side: a fence of 6 by 0.4 keeps plants out to 3.8
            // m along x and 1.0 m along z from its middle.
            const glm::vec2 half = fence.size * 0.5f + 0.8f;
            if (std::abs(at.x - fence.position.x) < half.x &&
                std::abs(at.y - fence.position.z) < half.y)
                return false;
        }
        // The sandy paths: down the middle, and along each line in front of its stations.
        if (std::abs(at.x) < 2.0f) return false;
        // Along z the distance is taken from the path's own middle, but along x from x = 0, so the
        // test fits paths centred there.
        for (const PropBuilder::Path& path : paths)
            if (std::abs(at.y - path.centre.z) <= path.size.y * 0.5f + 0.7f &&
                std::abs(at.x) <= path.size.x * 0.5f + 0.5f)
                return false;
        return true;
    };
    for (int i = 0; i < 260; ++i) {
        const glm::vec2 at{scatter.Between(ground.low.x + 1.0f, ground.high.x - 1.0f),
                           scatter.Between(ground.low.y + 1.0f, ground.high.y - 1.0f)};
        if (!clear(at)) continue;
        if (i % 4 == 0) {
            Flowers(world, land, at, scatter);
        } else {
            Standing(world, land, "Tuft", Mesh::Cone, Colour::TUFT, OnGround(at),
                     {0.6f, scatter.Between(0.5f, 0.8f), 0.6f});
        }
    }
}

// Butterflies drifting over the flowers and birds circling over the farm, below the views.
void Flyers(World& world, GameObject& land, const Land& farm, Scatter& scatter) {
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 at{scatter.Between(farm.low.x + 2.0f, farm.high.x - 2.0f),
                           farm.high.y - scatter.Between(1.0f, 2.5f)};
        // Placed over the strip of flowers that FlowersAndBushes lays along the farm's high z
        // edge.
        GameObject& butterfly = Child(world, land, "Butterfly", {at.x, 0.9f, at.y});
        Oscillator& drift = butterfly.AddComponent<Oscillator>();
        drift.movementVector = {scatter.Between(-2.0f, 2.0f), 0.5f, scatter.Between(-1.0f, 1.0f)};
        drift.positionPeriod = scatter.Between(3.0f, 5.0f);
        drift.enableRotation = true;
        drift.rotationVector = {0.0f, 20.0f, 0.0f};
        const glm::vec4 wings = Colour::FLOWERS[static_cast<std::size_t>(i) % 5];
        // Mirrored angles, 25 and -25 degrees about z, tilt the two wings against each other.
        for (float side : {-1.0f, 1.0f})
            ScenePieces::Turned(world, butterfly, "Wing", Mesh::Box, wings,
                                {side * 0.13f, 0.04f, 0.0f}, {0.22f, 0.02f, 0.2f}, side * 25.0f,
                                {0.0f, 0.0f, 1.0f});
    }
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 middle = (farm.low + farm.high) * 0.5f;
        // An empty pivot in the middle of the flight. Only the pivot turns, and it carries the
        // bird round at a radius of 5 to 9 m; its own translation is off, so the centre stays put.
        GameObject& circle =
            Child(world, land, "Flight",
                  {middle.x + scatter.Between(-12.0f, 12.0f), scatter.Between(4.5f, 6.0f),
                   middle.y + scatter.Between(-12.0f, 12.0f)});
        Oscillator& turn = circle.AddComponent<Oscillator>();
        turn.enableTranslation = false;
        turn.enableRotation = true;
        turn.rotationVector = {0.0f, scatter.Between(5.0f, 8.0f), 0.0f};
        GameObject& bird = Child(world, circle, "Bird", {scatter.Between(5.0f, 9.0f), 0.0f, 0.0f});
        // The body is longest along z while the bird is offset along x, so it points along its
        // circle rather than at the middle.
        Model(world, bird, "Body", Mesh::Sphere, Colour::BIRD, glm::vec3(0.0f), {0.2f, 0.2f, 0.5f});
        for (float side : {-1.0f, 1.0f})
            ScenePieces::Turned(world, bird, "Wing", Mesh::Box, Colour::BIRD,
                                {side * 0.35f, 0.06f, 0.0f}, {0.6f, 0.03f, 0.22f}, side * -15.0f,
                                {0.0f, 0.0f, 1.0f});
    }
}

}  // namespace

void Add(World& world, const FarmLayout& farm) {
    const glm::vec2 half = farm.ground.size * 0.5f;
    const glm::vec2 middle{farm.ground.position.x, farm.ground.position.z};
    // The ground is given by its middle and full size: 40 by 60 around (0, 0) becomes low (-20,
    // -30) and high (20, 30).
    const Land land{middle - half, middle + half};
    GameObject& scenery = world.CreateObject("Countryside");
    // The fixed seed keeps the scenery the same from one run to the next. It is passed on by
    // reference, so each step carries on where the last one stopped; Meadow and Fence take no
    // draws.
    Scatter scatter(2026u);
    Meadow(world, scenery, land);
    Fence(world, scenery, land);
    Fields(world, scenery, land, scatter);
    WoodsAndHills(world, scenery, land, scatter);
    FlowersAndBushes(world, scenery, land, scatter);
    Grassland(world, scenery, farm, land, scatter);
    Flyers(world, scenery, land, scatter);
}

}  // namespace Countryside
