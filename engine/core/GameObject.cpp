/*
 * Keeps an object's effective active state and its component list in step with the world. A change
 * of the object's own flag or of its parent ends in RefreshActiveInHierarchy, which works the
 * state out again and passes a change down the tree. Attaching a component updates the cached
 * lookups before the world hears of it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), transform_(*this) {
    world_ = &world;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_.parent();
    // The object's own flag counts only under an active parent: with activeSelf_ true below an
    // inactive parent the result is false.
    bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active == activeInHierarchy_) return;
    // Stored before the components are synced, so that a nested call compares with the new state.
    activeInHierarchy_ = active;
    // Callbacks may change the lists; walk copies.
    std::vector<Component*> own;
    for (auto& component : components_) own.push_back(component.get());
    // Routines end on deactivation, also when the object is back before they would resume.
    if (!active)
        for (Component* component : own) world_->StopRoutines(*component);
    for (Component* component : own) world_->SyncComponent(*component);
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::ComponentsChanged() {
    // The cache also holds null answers, which a newly added component may have made untrue.
    found_.clear();
    hearsTriggerStay_ =
        std::any_of(components_.begin(), components_.end(),
                    [](const auto& component) { return component->overridesTriggerStay(); });
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& added = *component;
    added.gameObject_ = this;
    added.typeName_ = type.name;
    added.overridesUpdate_ = type.overridesUpdate;
    added.overridesFixedUpdate_ = type.overridesFixedUpdate;
    added.overridesTriggerStay_ = type.overridesTriggerStay;
    components_.push_back(std::move(component));
    ComponentsChanged();
    world_->Register(added);
    world_->SyncComponent(added);
}
