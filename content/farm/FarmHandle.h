// The built farm kept in its own scene, on the object "Farm". What lives across scene loads
// (the bot, the end report) holds a reference to this component: it reads absent once the farm
// scene goes, and the next farm scene's handle is looked up once, when it reads absent.
#pragma once

#include "content/farm/BuiltFarm.h"
#include "engine/core/Component.h"

class FarmHandle : public Component {
public:
    BuiltFarm farm;
};
