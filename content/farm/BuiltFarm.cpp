/*
 * Collects the pay-in areas that are present and active, walking the lines first and the fences
 * after them; an absent reference or an object inactive in the hierarchy is left out.
 */
#include "content/farm/BuiltFarm.h"

#include "engine/core/GameObject.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/NewAreaOpen.h"

namespace {

void AddIfLeft(std::vector<PayInArea*>& areas, PayInArea* area) {
    if (area && area->gameObject().activeInHierarchy()) areas.push_back(area);
}

}  // namespace

std::vector<PayInArea*> BuiltFarm::AreasLeft() const {
    std::vector<PayInArea*> areas;
    for (const BuiltLine& line : lines)
        for (const Ref<ContactedToOpen>* area : {&line.hayArea, &line.crateArea, &line.packArea})
            AddIfLeft(areas, area->get());
    for (const Ref<NewAreaOpen>& fence : fences) AddIfLeft(areas, fence.get());
    return areas;
}
