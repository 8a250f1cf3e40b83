/*
 * Builds the progress row, which is one FarmProgress component plus the level text, the bar and
 * the count text it is given to update. It reads the lines and fences out of a finished BuiltFarm,
 * so it must run after they are built, or areas would be left out of the list.
 */
#include "content/farm/HudBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/NewAreaOpen.h"
#include "game/flow/FarmProgress.h"

namespace HudBuilder {
namespace {

constexpr float ROW_Y = 220.0f;
constexpr glm::vec2 BAR_AT{680.0f, ROW_Y};
constexpr glm::vec2 BAR_SIZE{640.0f, 60.0f};
constexpr glm::vec4 BAR_BACK{0.16f, 0.11f, 0.06f, 0.55f};
constexpr glm::vec4 BAR_FILL{0.98f, 0.74f, 0.18f, 1.0f};

template <typename T>
T& Element(World& world, const char* name, glm::vec2 position, glm::vec2 size) {
    T& element = world.CreateObject(name).AddComponent<T>();
    element.position = position;
    element.size = size;
    return element;
}

}  // namespace

void AddProgress(World& world, const BuiltFarm& farm) {
    FarmProgress& progress = world.CreateObject("FarmProgress").AddComponent<FarmProgress>();
    progress.levels = farm.levels;
    // Three areas for each line, then one for each fence: two lines and three fences make nine.
    for (const BuiltLine& line : farm.lines)
        for (const Ref<ContactedToOpen>& area : {line.hayArea, line.crateArea, line.packArea})
            progress.areas.emplace_back(*area);
    for (const Ref<NewAreaOpen>& fence : farm.fences) progress.areas.emplace_back(*fence);
    progress.levelText = Element<Text>(world, "LevelText", {190.0f, ROW_Y}, {300.0f, 76.0f});
    Element<Image>(world, "AreasBarBack", BAR_AT, BAR_SIZE).color = BAR_BACK;
    // Same place and size as its back, so the unfilled part of the bar shows the darker colour. It
    // starts at zero fill.
    Image& bar = Element<Image>(world, "AreasBar", BAR_AT, BAR_SIZE);
    bar.color = BAR_FILL;
    bar.fillAmount = 0.0f;
    progress.areasBar = bar;
    // The text box is the bar less a margin: 640 by 60 becomes 600 by 52.
    progress.areasText =
        Element<Text>(world, "AreasText", BAR_AT, BAR_SIZE - glm::vec2(40.0f, 8.0f));
}

}  // namespace HudBuilder
