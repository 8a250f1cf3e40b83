// The farm's signs and small effects beyond its stations: the "MAX" tag over a full stack, the
// icon and name on a pay-in pad of what it opens, and the bill that flies at a payment.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "game/feedback/MaxTag.h"

namespace SignBuilder {

// What a pay-in pad opens, shown as a small model and its name on the pad.
enum class Opens { HayField, CrateBarn, Dairy, Land };

// The name a pad shows for what it opens ("Hay field", "Crate barn", "Dairy", "New land").
const char* NameOf(Opens opens);

// A "MAX" tag under `parent` at `local`, shown only while its holder says the stack is full.
MaxTag& AddMaxTag(World& world, GameObject& parent, glm::vec3 local);
// A "MAX" tag over a grid of `slots` (local places) whose `most` items stand in layers of
// `layer` metres: just above the top layer a full grid has.
MaxTag& AddGridMaxTag(World& world, GameObject& parent, int most,
                      const std::vector<glm::vec3>& slots, float layer);
// The icon and name of what the pad of `size` opens, on the pad.
void AddPadIcon(World& world, GameObject& pad, glm::vec2 size, Opens opens);
// One green bill, as the player pays it into a pad.
Prefab BillPrefab();

}  // namespace SignBuilder
