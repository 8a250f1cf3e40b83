/*
 * Carries out the opening in one pass over the references set on the area; each is resolved before
 * use, so an empty one is skipped and the remaining steps still run.
 */
#include "game/expansion/ContactedToOpen.h"

#include "engine/physics/Collider.h"
#include "game/expansion/WorkersManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"

void ContactedToOpen::Open() {
    for (Ref<GameObject>& object : closeObjects)
        if (GameObject* found = object.get()) found->SetActive(false);
    // Runs after the closing loop, so an object in both lists ends up active.
    for (Ref<GameObject>& object : openObjects)
        if (GameObject* found = object.get()) found->SetActive(true);
    if (ProduceObject* producer = produceObject.get()) producer->SetEnabled(true);
    if (ProducePermit* permit = producePermit.get()) permit->SetEnabled(true);
    // With fewer than two entries neither collider changes.
    if (colliders.size() >= 2) {
        if (Collider* closing = colliders[0].get()) closing->SetEnabled(false);
        if (Collider* opening = colliders[1].get()) opening->SetEnabled(true);
    }
    if (WorkersManager* post = world().FindObjectOfType<WorkersManager>())
        post->CallControlAfterTime();
    world().Destroy(*this);
}
