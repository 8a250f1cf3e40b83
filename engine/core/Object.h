// The common base of game objects and components: the handle by which references find them.
#pragma once

#include "engine/core/ObjectRegistry.h"

class World;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectHandle handle() const { return handle_; }
    World& world() const { return *world_; }

protected:
    Object() = default;

private:
    friend class World;
    friend class GameObject;
    World* world_ = nullptr;
    ObjectHandle handle_;
};
