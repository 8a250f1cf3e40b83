// One running app: its objects, time, scenes, saved-state store, random source and the engine
// systems that run at fixed points of each frame. `World::Current()` reaches it from anywhere
// on its thread; tests make their own and step it. The objects themselves are declared in
// GameObject.h and Component.h, which also hold the world's searches by component type and
// its guard of component callbacks; FrameSystem.h holds its systems by type.
//
// Nearly every file of the game includes this header, so it names the world's parts without
// bringing their headers: a file that uses the store, the scenes or the random source includes
// that part's header itself.
#pragma once

#include <cstddef>
#include <glm/fwd.hpp>
#include <iosfwd>  // declares std::string, which CreateObject and Find take

#include "engine/core/Time.h"

class Component;
class FrameSystem;
class GameObject;
class ObjectRegistry;
class Prefab;
class RandomSource;
class Routine;
class SaveStore;
class SceneManager;
class Transform;
enum class FramePhase;
template <typename... Args>
class Event;

class World {
public:
    // Takes the store over and deletes it at its end (SaveStore::OpenFile(...).release());
    // without a store the world keeps an in-memory one.
    explicit World(SaveStore* store = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this thread; asserts that there is one.
    static World& Current();
    static World* CurrentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SceneManager& scenes();
    SaveStore& store();
    // A std::mt19937 (RandomSource.h).
    RandomSource& random();
    ObjectRegistry& registry();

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
    template <typename Builder>
    void Build(Builder&& builder);
    // Builds a prefab at a world position and rotation, under a parent if given.
    GameObject& Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);

    // The first component of type T on an object active in the hierarchy, in creation order,
    // and all of them, as a std::vector<T*> (both defined in GameObject.h).
    template <typename T>
    T* FindObjectOfType() const;
    template <typename T>
    auto FindObjectsOfType() const;
    // The first active object of that name.
    GameObject* Find(const std::string& name) const;
    int objectCount() const;

    // Runs one frame of the given real duration.
    void Step(float unscaledDeltaTime);

    // The app went to (true) or came back from (false) the background. Components hear it
    // first, then the listeners of applicationPaused; on the way out the call returns once
    // every saved write is durable.
    void SetApplicationPaused(bool paused);
    Event<bool>& applicationPaused();

    // Adds an engine system that runs at its phase of every frame, in the order added, and
    // finds it by type (both defined in FrameSystem.h).
    template <typename T, typename... Args>
    T& AddSystem(FramePhase phase, Args&&... args);
    template <typename T>
    T* GetSystem() const;

    // Runs a component callback; a failure becomes one error line naming object, component
    // and callback (defined in GameObject.h).
    template <typename F>
    void Invoke(Component& component, const char* callback, F&& call);

private:
    friend class GameObject;
    friend class Component;

    // The objects, the frame's lists and queues, the systems, the scenes, the store and the
    // random source (World.cpp).
    struct State;

    static void MakeCurrent(World* world);
    // The world's list of objects in creation order, for the searches by type: its length,
    // and the object at a place (null where one left).
    std::size_t objectPlaceCount() const;
    GameObject* objectAtPlace(std::size_t place) const;
    void BeginBuild();
    void EndBuild();
    void WakeBuilt();
    void LoadPendingScene();
    void StartComponents();
    void RunPhysicsSteps();
    void ResumeRoutines();
    void DropRoutines();
    // Takes the system over; `id` is SystemId of its type.
    void AdoptSystem(FramePhase phase, FrameSystem* system, std::size_t id);
    FrameSystem* SystemById(std::size_t id) const;
    void RunSystems(FramePhase phase);
    void DestroyMarked();
    void DestroyComponentsNow();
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

    // Read many times a frame, so kept here rather than behind the pointer.
    Time time_;
    // Owned, made in the constructor and deleted in ~World. A plain pointer, since the
    // standard's owning pointer would bring <memory> (over two hundred headers) into every
    // file of the game; the world cannot be copied, so nothing else ever deletes it.
    State* state_;

    // A small number for each system type, given at its first use: systems are looked up many
    // times a frame, so the lookup is an index rather than a search by type.
    template <typename T>
    static std::size_t SystemId() {
        static const std::size_t id = NextSystemId();
        return id;
    }
    static std::size_t NextSystemId();
};

template <typename Builder>
void World::Build(Builder&& builder) {
    BeginBuild();
    try {
        builder();
    } catch (...) {
        // What was made before the failure wakes now, not at some later unrelated build.
        EndBuild();
        throw;
    }
    EndBuild();
}
