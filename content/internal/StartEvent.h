// A scene event raised once, when the scene's objects start: what a scene binds to actions
// that should happen as soon as it opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class StartEvent : public Component {
public:
    Event<> onStart;

    void Start() override { onStart.Invoke(); }
};
