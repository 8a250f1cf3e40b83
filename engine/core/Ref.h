// A reference from one object to another: a handle looked up on every use, so it reads as
// absent once its target is destroyed, also after the target's slot is reused.
#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace RefLookup {
// The objects of this thread's current world (World keeps it), or null without a world.
extern thread_local constinit const ObjectRegistry* registry;
// The live object behind the handle in the current world, or null. Inline: references are
// looked up on every use, many times a frame.
inline Object* Find(ObjectHandle handle) {
    return handle.slot == 0 || registry == nullptr ? nullptr : registry->Find(handle);
}
}  // namespace RefLookup

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : ObjectHandle{}) {}
    Ref(T& target) : handle_(target.handle()) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    T* get() const { return static_cast<T*>(RefLookup::Find(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectHandle handle() const { return handle_; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }

private:
    ObjectHandle handle_;
};
