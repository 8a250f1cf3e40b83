// A template of objects: a function that builds an object tree in a world and returns its
// root. World::Instantiate places a copy; an empty prefab builds nothing.
#pragma once

#include <functional>
#include <utility>

class GameObject;
class World;

class Prefab {
public:
    Prefab() = default;
    // Any callable that takes the world and returns the root it built.
    template <typename Build>
    Prefab(Build build) : build_(std::move(build)) {}

    explicit operator bool() const { return static_cast<bool>(build_); }
    GameObject& operator()(World& world) const { return build_(world); }

private:
    std::function<GameObject&(World&)> build_;
};
