/*
 * Forwards a component's requests to its object and the world, so it must be attached to an object
 * before these are called.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    world().SyncComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::StartRoutine(Routine routine) { world().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { world().StopRoutines(*this); }
