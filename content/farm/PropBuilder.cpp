/*
 * Builds the scenery straight from the farm layout. AddGround lays the grass, the paths from
 * LinePaths and four unseen walls, all as children of one ground object, so their positions are
 * relative to it. AddProp uses the kind of a prop as an index into two tables, one for the
 * object's name and one for the function that adds its models. Apart from the paths, nothing is
 * returned, and the moving props carry an Oscillator that drives them.
 */
#include "content/farm/PropBuilder.h"

#include <array>
#include <string>

#include "content/farm/FarmModels.h"
#include "content/farm/FarmParts.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/feedback/Oscillator.h"

namespace PropBuilder {

using FarmModels::Standing;
using SceneModels::Child;
using SceneModels::Model;
namespace Palette = FarmModels::Palette;

std::vector<Path> LinePaths(const FarmLayout& farm) {
    std::vector<Path> paths;
    for (std::size_t i = 0; i < farm.lines.size(); ++i) {
        // Paths follow the hay producers. With the first at z 5 its path lies at 1.8, on the lower
        // side; a further line at z 20 has its path at 23.2, on the higher side.
        const float z = farm.lines[i].hayProducer.producer.area.position.z;
        paths.push_back({{0.0f, 0.0f, z + (i == 0 ? -3.2f : 3.2f)}, {34.0f, 2.2f}});
    }
    return paths;
}

void AddGround(World& world, const FarmLayout& farm) {
    const FarmLayout::Ground& layout = farm.ground;
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetLocalPosition(layout.position);
    ground.AddComponent<NavMeshSurface>().size = layout.size;
    // Sunk by half its thickness, so the top of the grass is level with the ground object's
    // origin.
    Model(world, ground, "Grass", Mesh::Box, Palette::GRASS, {0.0f, -0.1f, 0.0f},
          {layout.size.x, 0.2f, layout.size.y});
    // Takes a centre in farm coordinates and subtracts the ground's position, because the model is
    // a child of the ground. The strip is 0.02 thick and raised by 0.01, so it rests on the grass
    // and its top shows above it.
    auto path = [&](glm::vec3 centre, glm::vec2 size) {
        Model(world, ground, "Path", Mesh::Box, Palette::PATH,
              centre - layout.position + glm::vec3(0.0f, 0.01f, 0.0f), {size.x, 0.02f, size.y});
    };
    for (const Path& line : LinePaths(farm)) path(line.centre, line.size);
    // The cross path runs along z at x 0 and joins the line paths. It ends 2 short of the ground's
    // edge on both sides.
    path({0.0f, 0.0f, layout.position.z}, {2.4f, layout.size.y - 4.0f});

    // Walls just outside the ground keep the farmer on it.
    const glm::vec2 half = layout.size * 0.5f;
    struct Wall {
        glm::vec3 at;
        glm::vec2 size;
    };
    // Each wall is 1 thick with its centre half a unit outside, so its inner face is right on the
    // edge. On a ground of 40 by 60 two walls stand at z -30.5 and 30.5 and are 42 long, and two
    // at x -20.5 and 20.5 are 60 long. The extra 2 closes the corners.
    for (const Wall& wall : {Wall{{0.0f, 0.0f, half.y + 0.5f}, {layout.size.x + 2.0f, 1.0f}},
                             Wall{{0.0f, 0.0f, -half.y - 0.5f}, {layout.size.x + 2.0f, 1.0f}},
                             Wall{{half.x + 0.5f, 0.0f, 0.0f}, {1.0f, layout.size.y}},
                             Wall{{-half.x - 0.5f, 0.0f, 0.0f}, {1.0f, layout.size.y}}}) {
        GameObject& edge = Child(world, ground, "Edge", wall.at);
        FarmParts::AddBlocker(edge, wall.size);
    }
}

namespace {

void AddTree(World& world, GameObject& prop) {
    Standing(world, prop, "Trunk", Mesh::Cylinder, Palette::WOOD, glm::vec3(0.0f),
             {0.4f, 1.2f, 0.4f});
    // The crown starts at 1.0 while the trunk reaches 1.2, so no gap shows between them.
    Standing(world, prop, "Crown", Mesh::Cone, Palette::LEAVES, {0.0f, 1.0f, 0.0f},
             {2.0f, 2.6f, 2.0f});
}

void AddRock(World& world, GameObject& prop) {
    Standing(world, prop, "Stone", Mesh::Sphere, Palette::ROCK, glm::vec3(0.0f),
             {1.4f, 0.8f, 1.1f});
}

void AddWindmill(World& world, GameObject& prop) {
    Standing(world, prop, "Tower", Mesh::Cylinder, Palette::PACK, glm::vec3(0.0f),
             {1.2f, 5.0f, 1.2f});
    Standing(world, prop, "Cap", Mesh::Cone, Palette::BARN, {0.0f, 5.0f, 0.0f}, {1.6f, 1.0f, 1.6f});
    GameObject& hub = Child(world, prop, "Hub", {0.0f, 4.6f, -0.8f});
    Oscillator& spin = hub.AddComponent<Oscillator>();
    // Only rotation is on, so the hub stays at the tower while the arms, being its children, go
    // round with it.
    spin.enableTranslation = false;
    spin.enableRotation = true;
    spin.rotationVector = {0.0f, 0.0f, 15.0f};
    for (int blade = 0; blade < 4; ++blade) {
        // The arm sits at the hub's centre and carries the turn of 0, 90, 180 or 270 degrees. The
        // blade is then offset inside the arm and reaches from 0.1 to 2.5 out; turned directly, it
        // would spin about its own middle.
        GameObject& arm = Child(world, hub, "Arm");
        arm.transform().SetLocalRotation(
            glm::angleAxis(glm::radians(90.0f * blade), glm::vec3(0.0f, 0.0f, 1.0f)));
        Model(world, arm, "Blade", Mesh::Box, Palette::WOOD, {0.0f, 1.3f, 0.0f},
              {0.35f, 2.4f, 0.06f});
    }
}

void AddBalloon(World& world, GameObject& prop) {
    Standing(world, prop, "String", Mesh::Cylinder, Palette::INK, glm::vec3(0.0f),
             {0.03f, 2.0f, 0.03f});
    // The balloon hangs under its own object so that the bobbing moves it alone and the string
    // stays on the ground.
    GameObject& balloon = Child(world, prop, "Float");
    Model(world, balloon, "Balloon", Mesh::Sphere, Palette::SHIRTS[0], {0.0f, 2.4f, 0.0f},
          {0.8f, 1.0f, 0.8f});
    Oscillator& bob = balloon.AddComponent<Oscillator>();
    bob.movementVector = {0.0f, 0.6f, 0.0f};
    bob.positionPeriod = 3.0f;
}

// The builder of each kind of prop, in the order of the kinds.
using PropModels = void (*)(World&, GameObject&);
// The entries must follow the order of PropKind. The size comes from the table of names, so too
// many builders do not compile, but one too few leaves a null pointer in the last place, which
// AddProp would call.
constexpr std::array<PropModels, PROP_KIND_NAMES.size()> PROP_BUILDERS = {AddWindmill, AddBalloon,
                                                                          AddTree, AddRock};

}  // namespace

void AddProp(World& world, const FarmLayout::Prop& layout) {
    // The kind must be one of the enumerators, as it indexes both tables without a check.
    const auto kind = static_cast<std::size_t>(layout.kind);
    GameObject& prop = world.CreateObject(std::string(PROP_KIND_NAMES[kind]));
    prop.transform().SetLocalPosition(layout.position);
    PROP_BUILDERS[kind](world, prop);
}

}  // namespace PropBuilder
