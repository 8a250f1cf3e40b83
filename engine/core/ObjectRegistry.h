// Slots for every live game object and component, looked up by handle. A handle pairs a slot
// with a generation; generations are unique across every world of the process, so a handle
// never matches a later occupant of its slot.
#pragma once

#include <cstdint>
#include <vector>

class Object;

struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

class ObjectRegistry {
public:
    ObjectRegistry();
    ObjectHandle Add(Object* object);
    void Remove(ObjectHandle handle);
    // The object, or null once it was removed (also after its slot was reused).
    Object* Find(ObjectHandle handle) const {
        if (handle.slot == 0 || handle.slot >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.slot];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};
