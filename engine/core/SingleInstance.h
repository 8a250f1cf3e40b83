// The single-live-instance rule of a service object: the first instance claims the place and
// survives scene loads; a later copy destroys its own object.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

template <typename T>
class SingleInstance {
public:
    // The live instance, or null.
    static T* Instance() { return instance_.get(); }

protected:
    // Call from Awake. False when another instance lives; this object is then destroyed.
    static bool ClaimInstance(T& self) {
        T* existing = instance_.get();
        if (existing && existing != &self) {
            self.world().Destroy(self.gameObject());
            return false;
        }
        instance_ = Ref<T>(self);
        self.world().DontDestroyOnLoad(self.gameObject());
        return true;
    }

private:
    static inline Ref<T> instance_;
};
