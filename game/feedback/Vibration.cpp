/*
 * Sends the tap to the haptics of whichever world is current.
 */
#include "game/feedback/Vibration.h"

#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"

void Vibration::VibrationFunc() {
    if (vibStatus) Haptics::Of(World::Current()).LightImpact();
}

void Vibration::ChangeStatus(bool i) { vibStatus = i; }
