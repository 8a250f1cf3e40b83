/*
 * Builds the small signs of the farm out of plain boxes, a cone and in-world texts: the tags over
 * full stacks, the icon and name on a pay-in pad, the bill, and the arrow at the player's feet.
 * The parts hang on the object they belong to as children, so their positions are offsets from
 * that parent. The pointer is wired to objects found in the world, so it has to be added after the
 * stations, pay-in areas, truck and wallet exist.
 */
#include "content/FarmSigns.h"

#include <algorithm>

#include "content/SceneModels.h"
#include "engine/ui/Text.h"
#include "game/expansion/PayInArea.h"
#include "game/guidance/NextGoalPointer.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyManager.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace FarmSigns {
namespace {

using SceneModels::Child;
using SceneModels::Model;

constexpr glm::vec4 TAG{1.0f, 0.84f, 0.10f, 1.0f};
constexpr glm::vec4 LABEL{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 BILL{0.30f, 0.82f, 0.38f, 1.0f};
constexpr glm::vec4 BILL_MARK{0.93f, 1.0f, 0.93f, 1.0f};
constexpr glm::vec4 CRATE{0.22f, 0.50f, 0.92f, 1.0f};
constexpr glm::vec4 PACK{0.95f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 WOOD{0.62f, 0.42f, 0.26f, 1.0f};
constexpr glm::vec4 POINTER{0.98f, 0.62f, 0.15f, 1.0f};

Text& InWorldText(World& world, GameObject& parent, const std::string& name, glm::vec3 local,
                  const std::string& text, float height, glm::vec4 color) {
    Text& label = Child(world, parent, name, local).AddComponent<Text>();
    label.inWorld = true;
    label.text = text;
    // The text box is four times as wide as it is high: a height of 46 gives 184 by 46.
    label.size = {height * 4.0f, height};
    label.color = color;
    return label;
}

// A small model of what opens: a bale, a crate, a pack, or a piece of fence.
void IconModel(World& world, GameObject& icon, Opens opens) {
    switch (opens) {
        case Opens::HayField:
            Model(world, icon, "Bale", Mesh::Box, SceneModels::Palette::HAY, glm::vec3(0.0f),
                  {0.7f, 0.45f, 0.45f});
            break;
        case Opens::CrateBarn:
            Model(world, icon, "Crate", Mesh::Box, CRATE, glm::vec3(0.0f), {0.6f, 0.45f, 0.6f});
            break;
        case Opens::Dairy:
            Model(world, icon, "Pack", Mesh::Box, PACK, glm::vec3(0.0f), {0.35f, 0.6f, 0.35f});
            // The band is 0.02 wider than the pack in x and z, so it shows on the sides instead of
            // lying in the same faces.
            Model(world, icon, "Band", Mesh::Box, CRATE, glm::vec3(0.0f), {0.37f, 0.15f, 0.37f});
            break;
        case Opens::Land:
            // The posts stand 0.7 apart, and the 0.9 rail reaches a little past both.
            for (float x : {-0.35f, 0.35f})
                Model(world, icon, "Post", Mesh::Box, WOOD, {x, 0.0f, 0.0f}, {0.1f, 0.6f, 0.1f});
            Model(world, icon, "Rail", Mesh::Box, WOOD, {0.0f, 0.1f, 0.0f}, {0.9f, 0.1f, 0.08f});
            break;
    }
}

}  // namespace

const char* NameOf(Opens opens) {
    switch (opens) {
        case Opens::HayField:
            return "Hay field";
        case Opens::CrateBarn:
            return "Crate barn";
        case Opens::Dairy:
            return "Dairy";
        case Opens::Land:
            return "New land";
    }
    // Reached only by a value that none of the cases handles.
    return "";
}

MaxTag& AddMaxTag(World& world, GameObject& parent, glm::vec3 local) {
    GameObject& object = Child(world, parent, "MaxTag", local);
    MaxTag& tag = object.AddComponent<MaxTag>();
    // The word starts out empty; the label is handed to the tag so that its text can be set later.
    tag.label = InWorldText(world, object, "Word", glm::vec3(0.0f), "", 64.0f, TAG);
    return tag;
}

MaxTag& AddGridMaxTag(World& world, GameObject& parent, int most,
                      const std::vector<glm::vec3>& slots, float layer) {
    glm::vec3 centre(0.0f);
    for (const glm::vec3& slot : slots) centre += slot;
    // At least 1, so an empty slot list divides by 1 and leaves the centre at the origin.
    const int count = std::max(static_cast<int>(slots.size()), 1);
    centre /= static_cast<float>(count);
    // Rounds up to whole layers: 10 items on 4 slots give (10 + 4 - 1) / 4 = 3. With a layer
    // height of 0.3 the tag then hangs at 3 * 0.3 + 0.6 = 1.5, above the full stack.
    const int layers = (std::max(most, 1) + count - 1) / count;
    return AddMaxTag(world, parent,
                     {centre.x, static_cast<float>(layers) * layer + 0.6f, centre.z});
}

void AddPadIcon(World& world, GameObject& pad, glm::vec2 size, Opens opens) {
    // The icon on the far side of the pad, its name on the near side, the price between them.
    GameObject& icon = Child(world, pad, "Icon", {0.0f, 0.4f, size.y * 0.28f});
    IconModel(world, icon, opens);
    // The name is a child of the icon, so its offset counts from there: on a pad 2 deep the icon
    // is at z 0.56 and the name at 0.56 - 1.24 = -0.68.
    InWorldText(world, icon, "Name", {0.0f, -0.1f, -size.y * 0.62f}, NameOf(opens), 46.0f, LABEL);
}

Prefab BillPrefab() {
    // The lambda holds no state; each call makes a new bill in the world it is given.
    return [](World& world) -> GameObject& {
        GameObject& bill = world.CreateObject("Bill");
        Model(world, bill, "Note", Mesh::Box, BILL, glm::vec3(0.0f), {0.5f, 0.04f, 0.28f});
        // As thick as the note but raised by 0.01, so the mark shows on both faces without being
        // hidden inside it or flush with the top.
        Model(world, bill, "Mark", Mesh::Box, BILL_MARK, {0.0f, 0.01f, 0.0f},
              {0.12f, 0.04f, 0.12f});
        return bill;
    };
}

void AddNextGoalPointer(World& world, GameObject& player) {
    NextGoalPointer& pointer = player.AddComponent<NextGoalPointer>();
    pointer.player = player.GetComponent<PlayerCarry>();
    pointer.wallet = world.FindObjectOfType<MoneyManager>();
    pointer.truck = world.FindObjectOfType<TransportationManager>();
    // The lists are filled once, here; an area or station created later is not added by this code.
    for (PayInArea* area : world.FindObjectsOfType<PayInArea>()) pointer.areas.emplace_back(*area);
    for (ProducePermit* station : world.FindObjectsOfType<ProducePermit>())
        pointer.stations.emplace_back(*station);

    // A flat orange arrow on the ground, just outside the farmer's feet.
    GameObject& arrow = Child(world, player, "NextGoalArrow", {0.0f, 0.06f, 0.0f});
    GameObject& tip =
        Model(world, arrow, "Tip", Mesh::Cone, POINTER, {0.0f, 0.0f, 1.6f}, {0.8f, 0.6f, 0.1f});
    // A quarter turn about x lays the cone's y axis along z, so it points forward. Its 0.6 becomes
    // the length on the ground and its 0.1 the height, which makes the arrow flat.
    tip.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    Model(world, arrow, "Shaft", Mesh::Box, POINTER, {0.0f, 0.0f, 1.05f}, {0.26f, 0.05f, 0.6f});
    // The arrow starts hidden, and the pointer gets hold of it to show it when there is a goal.
    arrow.SetActive(false);
    pointer.arrow = arrow;
}

}  // namespace FarmSigns
