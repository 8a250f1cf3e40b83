#include "game/guidance/GuideColliders.h"

#include "engine/core/World.h"
#include "game/guidance/GuideControl.h"

void GuideColliders::OnTriggerEnter(Collider&) {
    // Any collider counts, not only the player's.
    if (GuideControl* control = world().FindObjectOfType<GuideControl>()) control->ChangeStep();
}
