/*
 * Makes the small solids, signs and products that the farm's builders share. Most shapes go
 * through Standing, which turns a position on the ground into the centre that a model needs. The
 * two prefabs are different: they return functions that build a fresh object on each call, so what
 * they need later is stored inside the function.
 */
#include "content/farm/FarmModels.h"

#include <cmath>

#include "content/scenery/FarmDetail.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/feedback/DestroyAfterStart.h"

namespace FarmModels {

using SceneModels::Child;
using SceneModels::Model;

GameObject& Standing(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                     glm::vec4 color, glm::vec3 groundPosition, glm::vec3 size) {
    // Lifts the solid by half its height: one 1.8 tall gets its centre at 0.9, and its base rests
    // on the given point.
    return Model(world, parent, name, mesh, color,
                 groundPosition + glm::vec3(0.0f, size.y * 0.5f, 0.0f), size);
}

Text& WorldText(World& world, GameObject& parent, const std::string& name, glm::vec3 local,
                std::string text, float height, glm::vec4 color) {
    Text& label = Child(world, parent, name, local).AddComponent<Text>();
    label.inWorld = true;
    label.text = std::move(text);
    // The box is four times as wide as it is tall, whatever the text: a height of 70 gives 280 by
    // 70.
    label.size = {height * 4.0f, height};
    label.color = color;
    return label;
}

GameObject& Machine(World& world, GameObject& parent, glm::vec3 where, glm::vec4 wall,
                    glm::vec4 mark) {
    return FarmDetail::Barn(world, parent, where, wall, mark);
}

void Tray(World& world, GameObject& parent, glm::vec2 size) {
    Standing(world, parent, "Tray", Mesh::Box, Palette::WOOD, glm::vec3(0.0f),
             {size.x * 0.6f, 0.08f, size.y * 0.6f});
}

GameObject& Pad(World& world, GameObject& area, glm::vec2 size) {
    GameObject& pad = Child(world, area, "Pad");
    Standing(world, pad, "Edge", Mesh::Box, Palette::PAD_EDGE, glm::vec3(0.0f),
             {size.x, 0.04f, size.y});
    // Smaller by 0.3 and higher by 0.01, so the edge shows 0.15 wide on each side and the two tops
    // do not flicker.
    Standing(world, pad, "Face", Mesh::Box, Palette::PAD, {0.0f, 0.01f, 0.0f},
             {size.x - 0.3f, 0.04f, size.y - 0.3f});
    return pad;
}

Prefab ProductPrefab(std::string name, glm::vec3 size, glm::vec4 color, glm::vec4 band,
                     Looks looks) {
    // The captures are copies, so the prefab can be called after the builder's arguments have
    // gone.
    return [name = std::move(name), size, color, band, looks](World& world) -> GameObject& {
        GameObject& root = world.CreateObject(name);
        if (looks == Looks::Unseen) return root;
        GameObject& model = Model(world, root, "Model", Mesh::Box, color, glm::vec3(0.0f), size);
        // A band round the middle tells the kinds apart also at a distance.
        Model(world, model, "Band", Mesh::Box, band, glm::vec3(0.0f), {1.02f, 0.25f, 1.02f});
        return root;
    };
}

Prefab ConfettiPrefab() {
    return [](World& world) -> GameObject& {
        GameObject& root = world.CreateObject("Confetti");
        Tweens& tweens = Tweens::Of(world);
        for (int i = 0; i < 16; ++i) {
            // The step is a sixteenth of a full turn in radians, so the pieces spread evenly:
            // piece 4 has turned a quarter and lands near (0, -0.9, 1.6).
            float angle = static_cast<float>(i) * 0.3927f;
            glm::vec4 color = Palette::SHIRTS[static_cast<std::size_t>(i) % 4];
            GameObject& piece = Model(world, root, "Piece", Mesh::Box, color, glm::vec3(0.0f),
                                      glm::vec3(0.15f, 0.15f, 0.04f));
            glm::vec3 landing{std::cos(angle) * 1.6f, -0.9f, std::sin(angle) * 1.6f};
            tweens.LocalJump(piece.transform(), landing, 1.5f, 1, 1.0f);
            tweens.LocalRotate(piece.transform(), glm::vec3(180.0f, 90.0f * (i % 3), 0.0f), 1.0f);
        }
        // Longer than the tweens' 1.0, so the pieces land before the root is removed with them.
        root.AddComponent<DestroyAfterStart>().destroyTime = 1.2f;
        return root;
    };
}

}  // namespace FarmModels
