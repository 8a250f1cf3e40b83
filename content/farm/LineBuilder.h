// One production line of the farm, built in the order of its chain: the hay producer, the
// milk-crate station and the milk-pack station, each followed by the pay-in area that opens it.
#pragma once

#include "content/FarmLayout.h"
#include "content/farm/BuiltFarm.h"
#include "content/farm/FarmParts.h"

class Text;

namespace LineBuilder {

// Line `line` (0 is the first); only the first shows the hay countdown in `timerText`.
BuiltLine AddLine(World& world, const FarmLayout::HayProducer& hayLayout,
                  const FarmLayout::MilkCrateStation& crateLayout,
                  const FarmLayout::InputStation& packLayout, int line, Ref<Text> timerText,
                  const FarmParts::Shared& shared);

}  // namespace LineBuilder
