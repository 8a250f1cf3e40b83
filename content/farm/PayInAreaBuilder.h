// The pay-in areas: the pad in front of each closed station, whose building site it clears when
// paid, and the fences round the parts of the farm still closed.
#pragma once

#include <string>

#include "content/FarmLayout.h"
#include "content/farm/FarmParts.h"
#include "content/farm/StationBuilder.h"

class ContactedToOpen;
class NewAreaOpen;

namespace PayInAreaBuilder {

// The area that opens the station `opening` describes; the station is fenced off as a building
// site until then.
Ref<ContactedToOpen> AddStationArea(World& world, const std::string& name,
                                    const FarmLayout::PayIn& payIn,
                                    const StationBuilder::Opening& opening,
                                    const FarmParts::Shared& shared);

// A fence round a part still closed, with its pad and sign on the open side.
Ref<NewAreaOpen> AddFence(World& world, const FarmLayout::Fence& layout, int index,
                          const FarmParts::Shared& shared);

}  // namespace PayInAreaBuilder
