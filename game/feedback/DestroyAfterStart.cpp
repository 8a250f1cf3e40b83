/*
 * The delay is read once, in Awake; later changes do nothing.
 */
#include "game/feedback/DestroyAfterStart.h"

#include "engine/core/World.h"

void DestroyAfterStart::Awake() { world().Destroy(gameObject(), destroyTime); }
