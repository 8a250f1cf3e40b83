/*
 * Makes the small signs that explain the farm: the icon and name on a pay-in pad, the tag over a
 * stack or grid, and the bill for payments. An Opens value picks both the model and the word, so a
 * new kind needs a case in IconModel and in NameOf. Pads and tags are attached to a parent the
 * caller owns, while the bill is returned as a Prefab that builds an object when it is called.
 */
#include "content/farm/SignBuilder.h"

#include <algorithm>

#include "content/farm/FarmModels.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Text.h"

namespace SignBuilder {
namespace {

using FarmModels::WorldText;
using SceneModels::Child;
using SceneModels::Model;

namespace Palette = FarmModels::Palette;
constexpr glm::vec4 BILL_MARK{0.93f, 1.0f, 0.93f, 1.0f};

// A small model of what opens: a bale, a crate, a pack, or a piece of fence.
void IconModel(World& world, GameObject& icon, Opens opens) {
    switch (opens) {
        case Opens::HayField:
            Model(world, icon, "Bale", Mesh::Box, Palette::HAY, glm::vec3(0.0f),
                  {0.7f, 0.45f, 0.45f});
            break;
        case Opens::CrateBarn:
            Model(world, icon, "Crate", Mesh::Box, Palette::CRATE, glm::vec3(0.0f),
                  {0.6f, 0.45f, 0.6f});
            break;
        case Opens::Dairy:
            Model(world, icon, "Pack", Mesh::Box, Palette::PACK, glm::vec3(0.0f),
                  {0.35f, 0.6f, 0.35f});
            // Slightly wider than the pack, 0.37 against 0.35, so that the band stands out by 0.01
            // on each side and is not buried in it.
            Model(world, icon, "Band", Mesh::Box, Palette::CRATE, glm::vec3(0.0f),
                  {0.37f, 0.15f, 0.37f});
            break;
        case Opens::Land:
            for (float x : {-0.35f, 0.35f})
                Model(world, icon, "Post", Mesh::Box, Palette::WOOD, {x, 0.0f, 0.0f},
                      {0.1f, 0.6f, 0.1f});
            Model(world, icon, "Rail", Mesh::Box, Palette::WOOD, {0.0f, 0.1f, 0.0f},
                  {0.9f, 0.1f, 0.08f});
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
    // Reached just for a value outside the enumerators, so that the function still returns a valid
    // string.
    return "";
}

MaxTag& AddMaxTag(World& world, GameObject& parent, glm::vec3 local) {
    GameObject& object = Child(world, parent, "MaxTag", local);
    MaxTag& tag = object.AddComponent<MaxTag>();
    tag.label = WorldText(world, object, "Word", glm::vec3(0.0f), "", 64.0f, Palette::BADGE);
    return tag;
}

// Places the tag over the middle of the slots, above the highest layer that `most` items can
// reach.
MaxTag& AddGridMaxTag(World& world, GameObject& parent, int most,
                      const std::vector<glm::vec3>& slots, float layer) {
    glm::vec3 centre(0.0f);
    for (const glm::vec3& slot : slots) centre += slot;
    // At least 1, so that an empty list does not divide by zero; the centre then stays at the
    // parent's origin.
    const int count = std::max(static_cast<int>(slots.size()), 1);
    centre /= static_cast<float>(count);
    // Whole-number division rounded up. Ten items on four slots give (10 + 3) / 4 = 3 layers; with
    // a layer height of 0.5 the tag hangs at 1.5 + 0.6 = 2.1.
    const int layers = (std::max(most, 1) + count - 1) / count;
    return AddMaxTag(world, parent,
                     {centre.x, static_cast<float>(layers) * layer + 0.6f, centre.z});
}

void AddPadIcon(World& world, GameObject& pad, glm::vec2 size, Opens opens) {
    // The icon on the far side of the pad, its name on the near side, the price between them.
    GameObject& icon = Child(world, pad, "Icon", {0.0f, 0.4f, size.y * 0.28f});
    IconModel(world, icon, opens);
    // The offset is from the icon, not the pad. On a pad 3 deep the icon is at z 0.84 and the name
    // 1.86 nearer, at -1.02; the height comes to 0.3, the same as the price.
    WorldText(world, icon, "Name", {0.0f, -0.1f, -size.y * 0.62f}, NameOf(opens), 46.0f);
}

Prefab BillPrefab() {
    // Nothing is created until the prefab is called, and each call makes a new bill in the world
    // it is given.
    return [](World& world) -> GameObject& {
        GameObject& bill = world.CreateObject("Bill");
        Model(world, bill, "Note", Mesh::Box, Palette::MONEY, glm::vec3(0.0f),
              {0.5f, 0.04f, 0.28f});
        // As thick as the note but 0.01 higher, so the mark shows on the top face.
        Model(world, bill, "Mark", Mesh::Box, BILL_MARK, {0.0f, 0.01f, 0.0f},
              {0.12f, 0.04f, 0.12f});
        return bill;
    };
}

}  // namespace SignBuilder
