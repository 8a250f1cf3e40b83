// An object of a scene: name, tag, active flag, placement and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

class Component;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }

    // Adds a component; it wakes at once on an active object (or after the build in progress).
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);

    // The first component of type T (or derived from it), or null. The answer is kept until the
    // object's components change: zones ask each visitor for its carrier on every step.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren() const;  // this object first, then its descendants in order
    template <typename T>
    std::vector<T*> GetComponents() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether one of its components overrides OnTriggerStay: on each step of a lasting contact
    // the physics tells only those.
    bool hearsTriggerStay() const { return hearsTriggerStay_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    // GetComponent's answers since the components last changed, by a key for each type.
    struct Found {
        const void* type;
        void* component;  // the T* found, or null
    };
    template <typename T>
    static constexpr char TYPE_KEY = 0;
    void ComponentsChanged();

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Found> found_;
    bool hearsTriggerStay_ = false;
    std::size_t place_ = 0;  // in the world's list of objects
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyMarked_ = false;
    bool survivesSceneLoad_ = false;
    bool dying_ = false;
};

#include "engine/core/Component.h"

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    AttachComponent(std::move(component), TypeInfo::Of<T>());
    return result;
}

template <typename T>
T* GameObject::GetComponent() const {
    const void* type = &TYPE_KEY<T>;
    for (const Found& found : found_)
        if (found.type == type) return static_cast<T*>(found.component);
    T* result = nullptr;
    for (const auto& component : components_)
        if ((result = dynamic_cast<T*>(component.get()))) break;
    found_.push_back({type, result});
    return result;
}

template <typename T>
T* GameObject::GetComponentInChildren() const {
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_.children())
        if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    return found;
}

// The world's searches by component type and its guard of component callbacks live here,
// where objects are complete: a file that names a component type has them.
#include "engine/core/Guarded.h"
#include "engine/core/World.h"

template <typename T>
T* World::FindObjectOfType() const {
    for (std::size_t place = 0; place < objectPlaceCount(); ++place)
        if (GameObject* object = objectAtPlace(place); object && object->activeInHierarchy())
            if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

template <typename T>
auto World::FindObjectsOfType() const {
    std::vector<T*> found;
    for (std::size_t place = 0; place < objectPlaceCount(); ++place)
        if (GameObject* object = objectAtPlace(place); object && object->activeInHierarchy())
            for (T* component : object->GetComponents<T>()) found.push_back(component);
    return found;
}

template <typename F>
void World::Invoke(Component& component, const char* callback, F&& call) {
    RunGuarded(std::forward<F>(call),
               [&](const char* what) { LogFailure(component, callback, what); });
}
