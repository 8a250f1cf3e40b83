// One running app: its objects, time, scenes, saved-state store, random source and the engine
// systems that run at fixed points of each frame. `World::Current()` reaches it from anywhere
// on its thread; tests make their own and step it. The objects themselves are declared in
// GameObject.h and Component.h, which also hold the world's searches by component type.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/fwd.hpp>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Guarded.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/SaveStore.h"

class Component;
class GameObject;
class Transform;

// A template: a function that builds an object tree and returns its root.
using Prefab = std::function<GameObject&(World&)>;

class World {
public:
    // Without a store the world keeps an in-memory one.
    explicit World(std::unique_ptr<SaveStore> store = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this thread; asserts that there is one.
    static World& Current();
    static World* CurrentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SceneManager& scenes() { return scenes_; }
    SaveStore& store() { return *store_; }
    std::mt19937& random() { return random_; }
    ObjectRegistry& registry() { return registry_; }

    // Makes an object in the active scene, optionally under a parent.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Marks the object and its children for destruction at the end of this frame, or once
    // `delay` seconds of game time have passed.
    void Destroy(GameObject& object, float delay = 0.0f);
    // Removes one component from its object at the end of this frame (OnDisable, OnDestroy);
    // the object and its other components stay.
    void Destroy(Component& component);
    // The object's tree survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Runs a builder; components added meanwhile wake (Awake, OnEnable) after it returns, in
    // creation order, so that they see the configuration the builder set.
    void Build(const std::function<void()>& builder);
    // Builds a prefab at a world position and rotation, under a parent if given.
    GameObject& Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);

    // The first component of type T on an object active in the hierarchy, in creation order
    // (defined in GameObject.h).
    template <typename T>
    T* FindObjectOfType() const;
    template <typename T>
    std::vector<T*> FindObjectsOfType() const;
    // The first active object of that name.
    GameObject* Find(std::string_view name) const;
    int objectCount() const;

    // Runs one frame of the given real duration.
    void Step(float unscaledDeltaTime);

    // The app went to (true) or came back from (false) the background. Components hear it
    // first; on the way out the call returns once every saved write is durable.
    void SetApplicationPaused(bool paused);
    Event<bool> applicationPaused;

    // Adds an engine system that runs at its phase of every frame, in the order added.
    template <typename T, typename... Args>
    T& AddSystem(FramePhase phase, Args&&... args);
    template <typename T>
    T* GetSystem() const;

    // Runs a component callback; a failure becomes one error line naming object, component
    // and callback.
    template <typename F>
    void Invoke(Component& component, const char* callback, F&& call);

private:
    friend class GameObject;
    friend class Component;

    struct ObjectLists;

    static void MakeCurrent(World* world);
    // Every object in creation order, with a null where one left.
    const std::vector<std::unique_ptr<GameObject>>& objectEntries() const;
    void WakeBuilt();
    void LoadPendingScene();
    void StartComponents();
    void RunPhysicsSteps();
    template <typename Call>
    void Dispatch(const std::vector<Component*>& list, const char* callback, Call call);
    void ResumeRoutines();
    void DropRoutines();
    void RunSystems(FramePhase phase);
    void DestroyMarked();
    void DestroyNow(const std::vector<GameObject*>& objects);
    void DestroyComponentsNow();
    void FreeDying(const std::vector<GameObject*>& dying);
    // OnDisable (if it had OnEnable) and OnDestroy (if it woke); it runs nothing more.
    void EndComponent(Component& component);
    void ForgetComponent(Component& component);

    void Register(GameObject& object);
    void Register(Component& component);
    void SyncComponent(Component& component);
    void DoSyncComponent(Component& component);
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    static void LogFailure(Component& component, const char* callback, const char* what);
    // A routine that ended by throwing: its failure as one error line.
    void LogRoutineFailure(Component& owner, const Routine::promise_type& promise);

    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    Time time_;
    double accumulator_ = 0.0;
    SceneManager scenes_;
    std::unique_ptr<SaveStore> store_;
    std::mt19937 random_;
    ObjectRegistry registry_;
    // The objects, and the components that override Update or FixedUpdate, in creation order.
    std::unique_ptr<ObjectLists> lists_;
    std::vector<Component*> startQueue_;  // a forgotten component leaves a null here
    std::vector<Component*> syncQueue_;
    int buildDepth_ = 0;
    std::vector<RunningRoutine> routines_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<FrameSystem>> systemStore_;
    std::vector<FrameSystem*> systems_[static_cast<int>(FramePhase::Count)];
    std::vector<FrameSystem*> systemsById_;  // by SystemId; null where a world has none

    // A small number for each system type, given at its first use: systems are looked up many
    // times a frame, so the lookup is an index rather than a search by type.
    template <typename T>
    static std::size_t SystemId() {
        static const std::size_t id = NextSystemId();
        return id;
    }
    static std::size_t NextSystemId();
};

template <typename T, typename... Args>
T& World::AddSystem(FramePhase phase, Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *system;
    systems_[static_cast<int>(phase)].push_back(system.get());
    std::size_t id = SystemId<T>();
    if (systemsById_.size() <= id) systemsById_.resize(id + 1, nullptr);
    systemsById_[id] = system.get();
    systemStore_.push_back(std::move(system));
    return result;
}

template <typename T>
T* World::GetSystem() const {
    std::size_t id = SystemId<T>();
    return id < systemsById_.size() ? static_cast<T*>(systemsById_[id]) : nullptr;
}

template <typename F>
void World::Invoke(Component& component, const char* callback, F&& call) {
    RunGuarded(std::forward<F>(call),
               [&](const char* what) { LogFailure(component, callback, what); });
}
