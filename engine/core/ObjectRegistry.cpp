/*
 * Hands out slots for handles, reusing the most recently freed one under a fresh generation.
 */
#include "engine/core/ObjectRegistry.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> nextGeneration{1};
}

ObjectRegistry::ObjectRegistry() : slots_(1) {}

ObjectHandle ObjectRegistry::Add(Object* object) {
    std::uint32_t slot;
    if (free_.empty()) {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    std::uint32_t generation = nextGeneration.fetch_add(1);
    slots_[slot] = {object, generation};
    return {slot, generation};
}

void ObjectRegistry::Remove(ObjectHandle handle) {
    // A stale or repeated removal ends here; otherwise free_ could list a slot twice and two
    // objects would share it.
    if (Find(handle) == nullptr) return;
    slots_[handle.slot] = {};
    free_.push_back(handle.slot);
}
