/*
 * Builds the character choice as a row of 3D figures with a screen button over each. Stage sets
 * the ground and a level camera, then Build splits the screen's width evenly and puts a picture, a
 * button and a figure at each share's middle. The buttons are placed in reference pixels and the
 * figures in metres, so RowX converts between them. It relies on the camera distance and field of
 * view that Stage uses, and on the row standing at z = 0.
 */
#include "content/CharacterSceneBuilder.h"

#include <string>

#include "content/SceneModels.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feedback/CharacterSelect.h"

namespace CharacterSceneBuilder {
namespace {

namespace Palette = SceneModels::Palette;

constexpr float CAMERA_DISTANCE = 10.0f;
constexpr float FIELD_OF_VIEW = 40.0f;

// Where a figure stands so that it shows on the card at screen x `screenX` (reference
// pixels), for a camera `CAMERA_DISTANCE` in front of the row.
float RowX(float screenX) {
    // Half the view's height at the row is 10 * tan(20°), about 3.64, and a 1080 by 1920 screen
    // makes half its width about 2.05.
    const float halfHeight = CAMERA_DISTANCE * std::tan(glm::radians(FIELD_OF_VIEW * 0.5f));
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    // The middle of the screen, 540, gives 0. A card at 810 gives 0.5 * 2.05, about 1.02 to the
    // right.
    return (screenX / 540.0f - 1.0f) * halfWidth;
}

void Stage(World& world) {
    SceneModels::Model(world, "Ground", Mesh::Box, Palette::GRASS, {0.0f, -0.1f, 6.0f},
                       {60.0f, 0.2f, 40.0f});

    GameObject& look = world.CreateObject("CameraTarget");
    look.transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
    GameObject& camera = world.CreateObject("ChoiceCamera");
    // As high as its target and straight in front of it, so the view is level and the row is
    // exactly CAMERA_DISTANCE away, as RowX assumes.
    camera.transform().SetLocalPosition({0.0f, 0.9f, -CAMERA_DISTANCE});
    VirtualCamera& view = camera.AddComponent<VirtualCamera>();
    view.lookAt = look;
    view.fieldOfView = FIELD_OF_VIEW;
}

// Shirts repeat from the first once there are more characters than colours.
void Character(World& world, int index, float screenX) {
    const glm::vec4 shirt =
        Palette::SHIRTS[static_cast<std::size_t>(index) % Palette::SHIRTS.size()];
    GameObject& figure = SceneModels::Figure(world, "CharacterModel" + std::to_string(index), shirt,
                                             {RowX(screenX), 0.0f, 0.0f});
    // Half a turn about the vertical axis: what faced +z now faces -z, where the camera stands.
    figure.transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
}

}  // namespace

void Build(World& world, int characters) {
    Stage(world);
    Text& title = world.CreateObject("Title").AddComponent<Text>();
    title.text = "Choose your farmer";
    title.position = {540.0f, 420.0f};
    title.size = {960.0f, 130.0f};

    GameObject& chooser = world.CreateObject("CharacterSelect");
    Ref<CharacterSelect> select(chooser.AddComponent<CharacterSelect>());

    // The buttons stand side by side across the middle of the screen.
    const float width = 1080.0f / static_cast<float>(characters);
    for (int i = 0; i < characters; ++i) {
        GameObject& object = world.CreateObject("Character" + std::to_string(i));
        // Two characters get shares of 540 pixels with middles at 270 and 810, and cards 432 wide,
        // which leaves 108 between them.
        glm::vec2 place{width * (static_cast<float>(i) + 0.5f), 960.0f};
        glm::vec2 size{width * 0.8f, 600.0f};
        Character(world, i, place.x);
        Image& picture = object.AddComponent<Image>();
        picture.position = place;
        picture.size = size;
        picture.sprite = "character" + std::to_string(i);
        Button& button = object.AddComponent<Button>();
        button.position = place;
        button.size = size;
        // Holds the chooser by Ref and asks for it at the click, so a click does nothing when the
        // Ref gives null. `i` is copied, as the loop's variable is gone by then.
        button.onClick.AddListener([select, i] {
            if (CharacterSelect* target = select.get()) target->SelectCharacter(i);
        });
    }
}

}  // namespace CharacterSceneBuilder
