#include "content/CharacterSceneBuilder.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/feedback/CharacterSelect.h"

namespace CharacterSceneBuilder {

void Build(World& world, int characters) {
    GameObject& chooser = world.CreateObject("CharacterSelect");
    Ref<CharacterSelect> select(chooser.AddComponent<CharacterSelect>());

    // The buttons stand side by side across the middle of the screen.
    const float width = 1080.0f / static_cast<float>(characters);
    for (int i = 0; i < characters; ++i) {
        GameObject& object = world.CreateObject("Character" + std::to_string(i));
        glm::vec2 place{width * (static_cast<float>(i) + 0.5f), 960.0f};
        glm::vec2 size{width * 0.8f, 600.0f};
        Image& picture = object.AddComponent<Image>();
        picture.position = place;
        picture.size = size;
        picture.sprite = "character" + std::to_string(i);
        Button& button = object.AddComponent<Button>();
        button.position = place;
        button.size = size;
        button.onClick.AddListener([select, i] {
            if (CharacterSelect* target = select.get()) target->SelectCharacter(i);
        });
    }
}

}  // namespace CharacterSceneBuilder
