/*
 * Builds the scenes' objects in two steps: one helper creates the object with its name, parent and
 * position, and another gives it a renderer and paint. The overloads differ only in whether a
 * parent is passed. Each returns the new object, so the caller can turn it or add components.
 */
#include "content/SceneModels.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace SceneModels {
namespace {

// With a null parent the object is at the top of the scene, so its local position is also its
// world position.
GameObject& Placed(World& world, Transform* parent, const std::string& name, glm::vec3 position) {
    GameObject& object = world.CreateObject(name, parent);
    object.transform().SetLocalPosition(position);
    return object;
}

GameObject& Solid(GameObject& object, Mesh mesh, glm::vec4 color, glm::vec3 size) {
    // The size is held as the local scale, so setting that scale later replaces the size.
    object.transform().SetLocalScale(size);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.sharedMaterials = {Paint(color)};
    return object;
}

GameObject& Person(GameObject& figure, glm::vec4 shirt) {
    MeshRenderer& renderer = figure.AddComponent<MeshRenderer>();
    renderer.mesh = Mesh::Figure;
    // The paints are told apart only by their order: shirt, trousers, skin.
    renderer.sharedMaterials = {Paint(shirt), Paint(Palette::DENIM), Paint(Palette::SKIN)};
    figure.AddComponent<Animator>();
    return figure;
}

}  // namespace

std::shared_ptr<Material> Paint(glm::vec4 color) {
    // Equal colours still get separate materials, so repainting one solid leaves the others alone.
    auto material = std::make_shared<Material>();
    material->mainColor = color;
    return material;
}

GameObject& Child(World& world, GameObject& parent, const std::string& name,
                  glm::vec3 localPosition) {
    return Placed(world, &parent.transform(), name, localPosition);
}

GameObject& Model(World& world, const std::string& name, Mesh mesh, glm::vec4 color,
                  glm::vec3 position, glm::vec3 size) {
    return Solid(Placed(world, nullptr, name, position), mesh, color, size);
}

GameObject& Model(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                  glm::vec4 color, glm::vec3 localPosition, glm::vec3 size) {
    return Solid(Child(world, parent, name, localPosition), mesh, color, size);
}

GameObject& Figure(World& world, const std::string& name, glm::vec4 shirt, glm::vec3 position) {
    return Person(Placed(world, nullptr, name, position), shirt);
}

GameObject& Figure(World& world, GameObject& parent, const std::string& name, glm::vec4 shirt,
                   glm::vec3 localPosition) {
    return Person(Child(world, parent, name, localPosition), shirt);
}

}  // namespace SceneModels
