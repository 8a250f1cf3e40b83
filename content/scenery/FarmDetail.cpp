/*
 * Puts together the farm's buildings, truck, cows, hay and hats from plain solids, hung under an
 * object the caller hands in and placed in that object's own space. Standing places a solid by its
 * base, Model and Turned by its centre, and sizes are full extents, so a face lies half a size
 * from the centre. Trim such as doors and windows is placed by numbers that match the face behind
 * it, so a wall that moves needs its trim moved too. The hay field also hands its tufts and its
 * producer to a CropGrowth component.
 */
#include "content/scenery/FarmDetail.h"

#include <string>

#include "content/SceneModels.h"
#include "content/scenery/ScenePieces.h"
#include "engine/core/World.h"
#include "game/feedback/CropGrowth.h"
#include "game/production/ProduceObject.h"

namespace FarmDetail {
namespace {

using SceneModels::Child;
using SceneModels::Model;
using ScenePieces::Standing;
using ScenePieces::Turned;

constexpr glm::vec3 X_AXIS{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 Z_AXIS{0.0f, 0.0f, 1.0f};

namespace Colour {
constexpr glm::vec4 TRIM{0.97f, 0.96f, 0.92f, 1.0f};
constexpr glm::vec4 DOOR{0.50f, 0.30f, 0.18f, 1.0f};
constexpr glm::vec4 GLASS{0.65f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 TRUCK{0.90f, 0.18f, 0.18f, 1.0f};
constexpr glm::vec4 TYRE{0.16f, 0.17f, 0.19f, 1.0f};
constexpr glm::vec4 STEEL{0.72f, 0.76f, 0.80f, 1.0f};
constexpr glm::vec4 LAMP{1.0f, 0.93f, 0.55f, 1.0f};
constexpr glm::vec4 BED{0.62f, 0.42f, 0.26f, 1.0f};
constexpr glm::vec4 COW{0.97f, 0.97f, 0.95f, 1.0f};
constexpr glm::vec4 PATCH{0.16f, 0.15f, 0.15f, 1.0f};
constexpr glm::vec4 MUZZLE{0.96f, 0.70f, 0.70f, 1.0f};
constexpr glm::vec4 SOIL{0.55f, 0.38f, 0.24f, 1.0f};
constexpr glm::vec4 STRAW{0.93f, 0.80f, 0.45f, 1.0f};
constexpr glm::vec4 BAND{0.80f, 0.25f, 0.20f, 1.0f};
constexpr glm::vec4 CAP{0.15f, 0.55f, 0.45f, 1.0f};
}  // namespace Colour

void Wheel(World& world, GameObject& body, glm::vec3 at) {
    // The cylinder's height is its y size, so a quarter turn about z lays the 0.3 m thickness
    // along x, like an axle. The radius is 0.4 m, so a wheel centred 0.4 m up, as the truck's are,
    // just touches y = 0.
    Turned(world, body, "Wheel", Mesh::Cylinder, Colour::TYRE, at, {0.8f, 0.3f, 0.8f}, 90.0f,
           Z_AXIS);
    // The hub goes on the side away from the middle: at x = 0.95 the tyre ends at 1.10 and the hub
    // at 1.13, and at x = -0.95 both are mirrored.
    const float side = at.x < 0.0f ? -1.0f : 1.0f;
    Turned(world, body, "Hub", Mesh::Cylinder, Colour::STEEL, at + glm::vec3(side * 0.16f, 0, 0),
           {0.36f, 0.04f, 0.36f}, 90.0f, Z_AXIS);
}

void Cow(World& world, GameObject& parent, glm::vec3 at, float facingDegrees) {
    GameObject& cow = Child(world, parent, "Cow", at);
    // At 0 degrees the head points to +z; a positive angle turns it towards +x.
    cow.transform().SetLocalRotation(
        glm::angleAxis(glm::radians(facingDegrees), glm::vec3(0, 1, 0)));
    Model(world, cow, "Body", Mesh::Box, Colour::COW, {0.0f, 0.95f, 0.0f}, {0.7f, 0.6f, 1.3f});
    // A patch is a box sunk into the body that shows only where it stands out: this one reaches x
    // = 0.37 against the body's side at 0.35, and y = 1.27 against its top at 1.25.
    Model(world, cow, "Patch", Mesh::Box, Colour::PATCH, {0.2f, 1.05f, 0.1f}, {0.34f, 0.44f, 0.5f});
    Model(world, cow, "Patch", Mesh::Box, Colour::PATCH, {-0.22f, 0.9f, -0.3f},
          {0.3f, 0.36f, 0.4f});
    // The legs end 0.68 m up, 3 cm inside the body, whose underside is at 0.65, so no gap shows.
    for (float x : {-0.24f, 0.24f})
        for (float z : {-0.48f, 0.48f})
            Standing(world, cow, "Leg", Mesh::Box, Colour::COW, {x, 0.0f, z},
                     {0.16f, 0.68f, 0.16f});
    // The head low, grazing.
    GameObject& neck = Child(world, cow, "Neck", {0.0f, 0.85f, 0.75f});
    // The head's parts are placed from the neck, so moving or turning the neck carries them all.
    Model(world, neck, "Head", Mesh::Box, Colour::COW, {0.0f, 0.05f, 0.15f}, {0.4f, 0.4f, 0.45f});
    Model(world, neck, "Muzzle", Mesh::Box, Colour::MUZZLE, {0.0f, -0.05f, 0.42f},
          {0.36f, 0.22f, 0.14f});
    for (float x : {-0.26f, 0.26f})
        Model(world, neck, "Ear", Mesh::Box, Colour::PATCH, {x, 0.18f, 0.1f}, {0.16f, 0.08f, 0.1f});
}

}  // namespace

GameObject& Barn(World& world, GameObject& parent, glm::vec3 where, glm::vec4 wall,
                 glm::vec4 mark) {
    GameObject& barn = Child(world, parent, "Model", where);
    // The walls' top, 2 m up, is also the height of the roof's centre. The roof's 1.3 m square,
    // set on its edge, reaches 0.92 m each way, so the ridge is at 2.92 m and the roof hangs 0.12
    // m over the front and back walls.
    Standing(world, barn, "Walls", Mesh::Box, wall, glm::vec3(0.0f), {3.2f, 2.0f, 1.6f});
    // A pitched roof: one long box turned on its edge, its lower half inside the walls.
    Turned(world, barn, "Roof", Mesh::Box, SceneModels::Palette::ROOF, {0.0f, 2.0f, 0.0f},
           {3.5f, 1.3f, 1.3f}, 45.0f, X_AXIS);
    Model(world, barn, "Eaves", Mesh::Box, Colour::TRIM, {0.0f, 1.98f, -0.81f},
          {3.3f, 0.08f, 0.04f});
    Standing(world, barn, "Door", Mesh::Box, Colour::DOOR, {0.75f, 0.0f, -0.81f},
             {0.9f, 1.4f, 0.04f});
    // The brace lies on the door's face at z = -0.83. Tilted by 32 degrees it spans about 1.36 m
    // up and 0.89 m across, so it just stays within the 1.4 by 0.9 m door.
    Turned(world, barn, "Brace", Mesh::Box, Colour::TRIM, {0.75f, 0.7f, -0.84f},
           {0.08f, 1.55f, 0.02f}, 32.0f, Z_AXIS);
    Model(world, barn, "Window", Mesh::Box, Colour::GLASS, {-0.9f, 1.35f, -0.81f},
          {0.5f, 0.4f, 0.04f});
    Model(world, barn, "Mark", Mesh::Box, mark, {-0.9f, 0.7f, -0.82f}, {0.8f, 0.5f, 0.05f});
    return barn;
}

void Truck(World& world, GameObject& body) {
    Standing(world, body, "Chassis", Mesh::Box, Colour::TYRE, {0.0f, 0.35f, 0.2f},
             {1.7f, 0.25f, 4.2f});
    // The bed: a floor whose top is 1 m up, with low boards round it.
    Standing(world, body, "Bed", Mesh::Box, Colour::TRUCK, {0.0f, 0.6f, -0.5f}, {1.9f, 0.4f, 2.6f});
    for (float x : {-0.92f, 0.92f})
        Standing(world, body, "Board", Mesh::Box, Colour::BED, {x, 1.0f, -0.5f},
                 {0.08f, 0.4f, 2.6f});
    Standing(world, body, "Tailboard", Mesh::Box, Colour::BED, {0.0f, 1.0f, -1.78f},
             {1.9f, 0.4f, 0.08f});
    // The cab, with its windows, lights, grille and bumper.
    Standing(world, body, "Cab", Mesh::Box, Colour::TRUCK, {0.0f, 0.6f, 1.45f},
             {1.9f, 1.25f, 1.5f});
    Model(world, body, "Roof", Mesh::Box, Colour::TRIM, {0.0f, 1.9f, 1.4f}, {1.7f, 0.1f, 1.2f});
    Model(world, body, "Windscreen", Mesh::Box, Colour::GLASS, {0.0f, 1.5f, 2.21f},
          {1.6f, 0.55f, 0.04f});
    // x carries the sign of the side, so scaling it keeps left and right mirrored: the lamps sit
    // 0.96 * 0.7 = 0.67 m from the middle.
    for (float x : {-0.96f, 0.96f}) {
        Model(world, body, "Window", Mesh::Box, Colour::GLASS, {x, 1.5f, 1.45f},
              {0.04f, 0.5f, 0.9f});
        Model(world, body, "Lamp", Mesh::Box, Colour::LAMP, {x * 0.7f, 0.95f, 2.22f},
              {0.3f, 0.18f, 0.04f});
        Model(world, body, "TailLamp", Mesh::Box, Colour::BAND, {x * 0.8f, 0.8f, -1.83f},
              {0.2f, 0.14f, 0.04f});
    }
    Model(world, body, "Grille", Mesh::Box, Colour::STEEL, {0.0f, 0.9f, 2.22f},
          {0.8f, 0.3f, 0.04f});
    Model(world, body, "Bumper", Mesh::Box, Colour::STEEL, {0.0f, 0.55f, 2.3f},
          {1.9f, 0.16f, 0.14f});
    for (float x : {-0.95f, 0.95f})
        for (float z : {-1.1f, 1.6f}) Wheel(world, body, {x, 0.4f, z});
}

void Cows(World& world, GameObject& barn, glm::vec3 where) {
    Cow(world, barn, where, 70.0f);
    // 250 is 70 plus a half turn, so the two cows face opposite ways.
    Cow(world, barn, where + glm::vec3(1.4f, 0.0f, 0.7f), 250.0f);
}

void HayField(World& world, GameObject& parent, glm::vec3 where, glm::vec2 size,
              ProduceObject& producer) {
    GameObject& field = Child(world, parent, "HayField", where);
    Standing(world, field, "Soil", Mesh::Box, Colour::SOIL, glm::vec3(0.0f),
             {size.x, 0.04f, size.y});
    CropGrowth& growth = field.AddComponent<CropGrowth>();
    growth.producer = producer;
    constexpr int ROWS = 3, TUFTS_A_ROW = 5;
    // The seed is fixed and the scatter starts anew on each call, so every field gets the same
    // tuft heights.
    ScenePieces::Scatter lean(7u);
    for (int row = 0; row < ROWS; ++row)
        for (int i = 0; i < TUFTS_A_ROW; ++i) {
            // Tufts stand in the middle of their grid cells, measured from the field's centre:
            // with a width of 2.6 m the rows lie at x = -0.87, 0 and 0.87. The y of 0.04 is the
            // top of the soil.
            const glm::vec3 at{
                (static_cast<float>(row) + 0.5f) / ROWS * size.x - size.x * 0.5f, 0.04f,
                (static_cast<float>(i) + 0.5f) / TUFTS_A_ROW * size.y - size.y * 0.5f};
            // The tuft is a bare parent with its origin on the soil, and the cone stands inside
            // it, so a scale set on the tuft keeps the base on the ground.
            GameObject& tuft = Child(world, field, "Tuft", at);
            Standing(world, tuft, "Stalks", Mesh::Cone, SceneModels::Palette::HAY, glm::vec3(0.0f),
                     {0.7f, lean.Between(0.8f, 1.1f), 0.7f});
            growth.tufts.emplace_back(tuft);
        }
}

void StrawHat(World& world, GameObject& figure) {
    Model(world, figure, "HatBrim", Mesh::Cylinder, Colour::STRAW, {0.0f, 1.84f, 0.02f},
          {0.78f, 0.04f, 0.78f});
    Model(world, figure, "HatCrown", Mesh::Cylinder, Colour::STRAW, {0.0f, 1.95f, 0.02f},
          {0.42f, 0.2f, 0.42f});
    // The band is 2 cm wider than the crown; at the same width the two surfaces would coincide.
    Model(world, figure, "HatBand", Mesh::Cylinder, Colour::BAND, {0.0f, 1.89f, 0.02f},
          {0.44f, 0.05f, 0.44f});
}

void WorkerCap(World& world, GameObject& figure) {
    Model(world, figure, "Cap", Mesh::Sphere, Colour::CAP, {0.0f, 1.84f, 0.02f},
          {0.5f, 0.3f, 0.5f});
    // The visor runs from z = 0.16 to 0.40 while the cap ends at 0.27, so its back is buried in
    // the cap and the front sticks out towards +z.
    Model(world, figure, "Visor", Mesh::Box, Colour::CAP, {0.0f, 1.82f, 0.28f},
          {0.36f, 0.04f, 0.24f});
}

}  // namespace FarmDetail
