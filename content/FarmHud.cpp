/*
 * Creates the farm's overlay elements and hands them to the components that keep them up to date.
 * AddProgress makes a FarmProgress and gives it the level manager, the pay-in areas found in the
 * world, two texts and a bar. AddTourCaptions gives the tour its texts and the element to show
 * them in. Nothing here updates an element after it is built.
 */
#include "content/FarmHud.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/expansion/PayInArea.h"
#include "game/flow/FarmProgress.h"

namespace FarmHud {
namespace {

constexpr float ROW_Y = 220.0f;
constexpr glm::vec2 BAR_AT{680.0f, ROW_Y};
// Around its middle at 680 the bar spans x 360 to 1000, which leaves 20 pixels after the level
// text, whose 300 around 190 end at 340.
constexpr glm::vec2 BAR_SIZE{640.0f, 60.0f};
constexpr glm::vec4 BAR_BACK{0.16f, 0.11f, 0.06f, 0.55f};
constexpr glm::vec4 BAR_FILL{0.98f, 0.74f, 0.18f, 1.0f};
constexpr glm::vec2 CAPTION_AT{540.0f, 1400.0f};  // under the farmer, over the joystick's half
constexpr glm::vec2 CAPTION_SIZE{1000.0f, 84.0f};

// Gives each element an object of its own. T needs a `position` and a `size`; the caller sets the
// rest through the returned reference.
template <typename T>
T& Element(World& world, const char* name, glm::vec2 position, glm::vec2 size) {
    T& element = world.CreateObject(name).AddComponent<T>();
    element.position = position;
    element.size = size;
    return element;
}

}  // namespace

void AddProgress(World& world, Ref<LevelManager> levels) {
    FarmProgress& progress = world.CreateObject("FarmProgress").AddComponent<FarmProgress>();
    progress.levels = levels;
    for (PayInArea* area : world.FindObjectsOfType<PayInArea>()) progress.areas.emplace_back(*area);
    progress.levelText = Element<Text>(world, "LevelText", {190.0f, ROW_Y}, {300.0f, 76.0f});
    Element<Image>(world, "AreasBarBack", BAR_AT, BAR_SIZE).color = BAR_BACK;
    Image& bar = Element<Image>(world, "AreasBar", BAR_AT, BAR_SIZE);
    bar.color = BAR_FILL;
    // Starts empty; FarmProgress gets the bar through areasBar below, while the back keeps its
    // full length.
    bar.fillAmount = 0.0f;
    progress.areasBar = bar;
    progress.areasText =
        Element<Text>(world, "AreasText", BAR_AT, BAR_SIZE - glm::vec2(40.0f, 8.0f));
}

// A caption's place in the list is the number of its view, so a text added or dropped in the
// middle shifts those after it. The first is empty: the opening view has no words.
void AddTourCaptions(World& world, TutorialCams& tour) {
    // By view: the opening view of the hay field, then the place after each hand-off.
    tour.captions = {"",
                     "Walk into the field to pick up hay",
                     "Pay on the pad, then bring the hay here",
                     "Pick up the milk crates",
                     "Pay on the pad, then bring the crates",
                     "Pick up the milk packs",
                     "Load the packs onto the truck",
                     "Walk over the money to collect it"};
    Text& caption = Element<Text>(world, "TourCaption", CAPTION_AT, CAPTION_SIZE);
    tour.caption = caption;
}

}  // namespace FarmHud
