// One guide step: the marker shown while the step is current and the object whose trigger
// (a `GuideColliders`) completes it.
#pragma once

#include "engine/core/Ref.h"

class GameObject;

struct GuideObjects {
    Ref<GameObject> hand;  // the marker
    Ref<GameObject> coll;  // the step's trigger
};
