// A piece of behaviour attached to a game object.
//
// Lifecycle contract:
// - `Awake` runs once, when the component's object is first active in the hierarchy: at once
//   when it is added to an active object, or, while a scene or prefab is being built, after
//   the builder has set every object's configuration, in creation order.
// - `OnEnable` follows `Awake` and runs each time the component becomes enabled on an object
//   active in the hierarchy; `OnDisable` each time that stops being so, and before `OnDestroy`.
// - `Start` runs once, before the first `Update` or `FixedUpdate`, at the start of the first
//   frame in which the component is enabled and active: a component made during a frame starts
//   in the next one; one enabled later starts in the frame after it was enabled.
// - `FixedUpdate` runs once per physics step (0.02 s of game time), then triggers are resolved:
//   `OnTriggerEnter`, `OnTriggerStay` and `OnTriggerExit` reach every component of both objects,
//   disabled ones too. `Update` runs once per frame after the physics steps. Only components
//   that are enabled, active and started receive `Update` and `FixedUpdate`.
// - Update order: `FixedUpdate` and `Update` reach components in the order they were created,
//   whatever their types: objects built in one go in the order they were made, and the
//   components of one object in the order they were added. A component added later to an old
//   object comes after every component that existed before it.
// - `OnApplicationPause` tells every live component that the app went to or came back from
//   the background.
// - `Destroy` takes effect at the end of the frame: `OnDisable` and `OnDestroy` run, then every
//   `Ref` to the object or its components reads as absent. Children and components that the
//   dying object gains in those callbacks go with it.
// - A routine started by a component ends when the component's object is destroyed or
//   deactivated; disabling the component alone does not stop it.
// - A callback that throws is caught: one error line names the object, the component and the
//   callback, and the frame goes on.
// A component is entered in a frame's dispatch list only if its type overrides `Update` or
// `FixedUpdate`, so components without them cost nothing per frame.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // The type's name as written in code, for log lines.
    std::string_view typeName() const { return typeName_; }
    // Whether the type has its own OnTriggerStay: the physics step tells only those, since a
    // contact stays for many steps and most components have no use for it.
    bool overridesTriggerStay() const { return overridesTriggerStay_; }

    template <typename T>
    T* GetComponent() const;

    // Runs the routine up to its first wait; the world resumes it from then on.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Only for a component that follows its transform (Transform::AddFollower).
    virtual void OnTransformChanged() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    std::string_view typeName_;
    // Places in the world's dispatch lists and start queue.
    std::size_t updatePlace_ = 0;
    std::size_t fixedUpdatePlace_ = 0;
    std::size_t startPlace_ = 0;
    bool overridesUpdate_ = false;
    bool overridesFixedUpdate_ = false;
    bool overridesTriggerStay_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool startQueued_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool syncQueued_ = false;
    // Enabled, active and started: receives Update and FixedUpdate.
    bool runnable_ = false;
};

#include "engine/core/GameObject.h"

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
