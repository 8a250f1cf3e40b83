// [SECTION] index
// - The world's state: its objects, lists, queues, systems, scenes, store and random source
// - The world of this thread and its parts; making, finding and marking objects; builds and
//   their wake-up
// - Waking components: SyncComponent, DoSyncComponent (Awake, OnEnable, OnDisable)
// - One frame: Step and the phases below
// - Routines: StartRoutine, ResumeRoutines
// - Systems: AdoptSystem, SystemById, RunSystems
// - The end of objects and components: DestroyMarked, DestroyNow, EndComponent, FreeDying
// - The app's pause, and the error line of a failing callback
//
// One frame, from Step down:
//   Step
//     RunSystems(FrameStart)     the outside services' notifications that fell due
//     LoadPendingScene           DestroyNow (the old scene, but its survivors), then
//                                Build (the scene's builder, then WakeBuilt: Awake, OnEnable),
//                                then the sceneLoaded listeners
//     StartComponents            Start, in creation order
//     RunPhysicsSteps            each 0.02 s: Dispatch (FixedUpdate), RunSystems(PhysicsStep)
//                                (the triggers)
//     Dispatch                   Update
//     ResumeRoutines             the routines whose wait is over
//     RunSystems                 Tweens, then Navigation, then Draw
//     DestroyMarked              DestroyComponentsNow and DestroyNow: EndComponent (OnDisable,
//                                OnDestroy), ForgetComponent, FreeDying
// Every call into a component goes through Invoke, and so through RunGuarded: a failure is one
// error line naming the callback, the component and its object, and the frame goes on.
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/OrderedList.h"
#include "engine/core/Prefab.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"

struct World::State {
    explicit State(std::unique_ptr<SaveStore> given)
        : store(given ? std::move(given) : SaveStore::OpenInMemory()) {}

    // The helpers of the frame that take the world's own lists.
    void DestroyNow(World& world, const std::vector<GameObject*>& roots);
    void FreeDying(const std::vector<GameObject*>& dying);
    template <typename Call>
    static void Dispatch(World& world, const std::vector<Component*>& list, const char* callback,
                         Call call);

    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    // Ended in the reverse of this order: the systems first, the listeners of a pause last.
    Event<bool> applicationPaused;
    double accumulator = 0.0;
    SceneManager scenes;
    std::unique_ptr<SaveStore> store;
    RandomSource random;
    ObjectRegistry registry;
    // The objects, and the components that override Update or FixedUpdate, in creation order.
    OrderedList<std::unique_ptr<GameObject>, &GameObject::place_> objects;
    OrderedList<Component*, &Component::updatePlace_> update;
    OrderedList<Component*, &Component::fixedUpdatePlace_> fixedUpdate;
    std::vector<Component*> startQueue;  // a forgotten component leaves a null here
    std::vector<Component*> syncQueue;
    int buildDepth = 0;
    std::vector<RunningRoutine> routines;
    bool routinesStopped = false;  // some routine is marked stopped and waits to be swept
    std::vector<GameObject*> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<FrameSystem>> systemStore;
    std::vector<FrameSystem*> systems[static_cast<int>(FramePhase::Count)];
    std::vector<FrameSystem*> systemsById;  // by SystemId; null where a world has none
};

namespace {
thread_local World* current = nullptr;
// The live worlds of this thread, the newest last: the newest is current, also when an older
// one ends first (a restart that makes the new world before dropping the old one).
thread_local std::vector<World*> liveWorlds;
// Rounding slack so that frame times that add up to a physics step make exactly one step.
constexpr double STEP_SLACK = 1e-9;
// Rounding slack for waits: frame times are floats, so 0.1 s of frames may add up to a hair less.
constexpr double WAIT_SLACK = 1e-5;

// A routine that ended by throwing: its failure as one error line.
void LogRoutineFailure(World& world, Component& owner, const Routine::promise_type& promise) {
    if (!promise.failure) return;
    world.Invoke(owner, "a routine", [&] { std::rethrow_exception(promise.failure); });
}
}  // namespace

thread_local constinit const ObjectRegistry* RefLookup::registry = nullptr;

void World::MakeCurrent(World* world) {
    current = world;
    RefLookup::registry = world ? &world->state_->registry : nullptr;
}

World::World(SaveStore* store) {
    std::unique_ptr<SaveStore> given(store);
    state_ = new State(std::move(given));
    liveWorlds.push_back(this);
    MakeCurrent(this);
}

World::~World() {
    // Its objects' last callbacks reach their own world and its objects, also when a newer
    // world is current (a restart that makes the new world before dropping this one).
    MakeCurrent(this);
    DropRoutines();
    std::vector<GameObject*> all;
    for (auto& object : state_->objects.entries())
        if (object && !object->transform().parent()) all.push_back(object.get());
    state_->DestroyNow(*this, all);
    DropRoutines();         // those started by OnDisable or OnDestroy just now
    state_->store.reset();  // waits until every write is durable
    std::erase(liveWorlds, this);
    MakeCurrent(liveWorlds.empty() ? nullptr : liveWorlds.back());
    delete state_;
}

World& World::Current() {
    assert(current && "no world on this thread");
    return *current;
}

World* World::CurrentOrNull() { return current; }

SceneManager& World::scenes() { return state_->scenes; }

SaveStore& World::store() { return *state_->store; }

RandomSource& World::random() { return state_->random; }

ObjectRegistry& World::registry() { return state_->registry; }

Event<bool>& World::applicationPaused() { return state_->applicationPaused; }

int World::objectCount() const { return static_cast<int>(state_->objects.count()); }

std::size_t World::objectPlaceCount() const { return state_->objects.entries().size(); }

GameObject* World::objectAtPlace(std::size_t place) const {
    return state_->objects.entries()[place].get();
}

std::size_t World::NextSystemId() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto made = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *made;
    state_->objects.Add(std::move(made));
    Register(object);
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

void World::Destroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        state_->delayedDestroys.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    if (object.destroyMarked_) return;
    object.destroyMarked_ = true;
    state_->destroyQueue.push_back(&object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.transform().root().gameObject().survivesSceneLoad_ = true;
}

void World::BeginBuild() { ++state_->buildDepth; }

void World::EndBuild() {
    if (--state_->buildDepth == 0) WakeBuilt();
}

void World::WakeBuilt() {
    // Waking may build more (a component that instantiates in Awake); take the queue in turns.
    std::vector<Component*>& syncQueue = state_->syncQueue;
    while (!syncQueue.empty()) {
        std::vector<Component*> queue = std::move(syncQueue);
        syncQueue.clear();
        for (Component* component : queue) {
            component->syncQueued_ = false;
            DoSyncComponent(*component);
        }
    }
}

GameObject& World::Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
    GameObject* root = nullptr;
    Build([&] {
        root = &prefab(*this);
        if (parent) root->transform().SetParent(parent, false);
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    });
    return *root;
}

GameObject* World::Find(const std::string& name) const {
    for (const auto& object : state_->objects.entries())
        if (object && object->activeInHierarchy() && object->name == name) return object.get();
    return nullptr;
}

void World::Register(GameObject& object) { object.handle_ = state_->registry.Add(&object); }

void World::Register(Component& component) {
    component.world_ = this;
    component.handle_ = state_->registry.Add(&component);
    if (component.overridesUpdate_) state_->update.Add(&component);
    if (component.overridesFixedUpdate_) state_->fixedUpdate.Add(&component);
}

void World::SyncComponent(Component& component) {
    if (state_->buildDepth > 0) {
        if (!component.syncQueued_) {
            component.syncQueued_ = true;
            state_->syncQueue.push_back(&component);
        }
        return;
    }
    DoSyncComponent(component);
}

void World::DoSyncComponent(Component& c) {
    if (c.destroyed_) return;
    if (c.gameObject_->activeInHierarchy() && !c.awoken_) {
        c.awoken_ = true;
        Invoke(c, "Awake", [&] { c.Awake(); });
    }
    bool shouldBeEnabled = c.awoken_ && c.isActiveAndEnabled() && !c.destroyed_;
    if (shouldBeEnabled && !c.enableNotified_) {
        c.enableNotified_ = true;
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            c.startPlace_ = state_->startQueue.size();
            state_->startQueue.push_back(&c);
        }
        Invoke(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!shouldBeEnabled && c.enableNotified_) {
        c.enableNotified_ = false;
        Invoke(c, "OnDisable", [&] { c.OnDisable(); });
    }
    c.runnable_ = c.enableNotified_ && c.started_;
}

void World::Step(float unscaledDeltaTime) {
    time_.frameCount += 1;
    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.unscaledTime += unscaledDeltaTime;
    float scaled = std::min(unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += scaled;
    state_->accumulator += scaled;
    time_.deltaTime = scaled;  // what Start and the frame-start systems see, too

    RunSystems(FramePhase::FrameStart);
    LoadPendingScene();
    StartComponents();
    RunPhysicsSteps();
    time_.deltaTime = scaled;
    State::Dispatch(*this, state_->update.entries(), "Update", [](Component& c) { c.Update(); });
    ResumeRoutines();
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Navigation);
    RunSystems(FramePhase::Draw);
    DestroyMarked();
    // The log's per-frame lines, and without threads its flushes and the store's commits,
    // follow the frame's end.
    Log::Tick();
    state_->store->Tick();
}

void World::LoadPendingScene() {
    SceneManager& scenes = state_->scenes;
    if (!scenes.pending_) return;
    int index = *scenes.pending_;
    scenes.pending_.reset();

    std::vector<GameObject*> leaving;
    for (auto& object : state_->objects.entries())
        if (object && !object->transform().parent() && !object->survivesSceneLoad_)
            leaving.push_back(object.get());
    state_->DestroyNow(*this, leaving);

    scenes.active_ = index;
    const SceneManager::Scene& scene = scenes.scenes_[static_cast<std::size_t>(index)];
    if (!RunGuarded([&] { Build([&] { scene.builder(*this); }); },
                    [&](const char* what) {
                        Log::Error("Loading scene '{}' failed: {}", scene.name, what);
                    }))
        return;
    // The scene is loaded; a failing listener is its own error, and the frame goes on.
    RunGuarded([&] { scenes.sceneLoaded.Invoke(index, scene.name); },
               [&](const char* what) {
                   Log::Error("A listener of the loading of scene '{}' failed: {}", scene.name,
                              what);
               });
}

void World::StartComponents() {
    // Creation order; components woken during a Start join the queue and start in this pass
    // (no component is forgotten meanwhile, so their places need not be kept).
    std::vector<Component*>& startQueue = state_->startQueue;
    std::erase(startQueue, nullptr);
    std::stable_sort(startQueue.begin(), startQueue.end(), [](Component* a, Component* b) {
        return a->handle().generation < b->handle().generation;
    });
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->enableNotified_) continue;
        c->started_ = true;
        Invoke(*c, "Start", [c] { c->Start(); });
        c->runnable_ = c->enableNotified_;
    }
    startQueue.clear();
}

void World::RunPhysicsSteps() {
    double step = time_.fixedDeltaTime;
    double& accumulator = state_->accumulator;
    while (accumulator + STEP_SLACK >= step) {
        accumulator -= step;
        time_.fixedTime += step;
        time_.deltaTime = time_.fixedDeltaTime;
        State::Dispatch(*this, state_->fixedUpdate.entries(), "FixedUpdate",
                        [](Component& c) { c.FixedUpdate(); });
        RunSystems(FramePhase::PhysicsStep);
    }
    if (accumulator < 0.0) accumulator = 0.0;
}

template <typename Call>
void World::State::Dispatch(World& world, const std::vector<Component*>& list, const char* callback,
                            Call call) {
    // Indexed: a callback may add components, which grows the list; they run from the next
    // frame on, since they have not started yet.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->runnable_) continue;
        world.Invoke(*c, callback, [&] { call(*c); });
    }
}

void World::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Warning("A routine of {} on '{}' was not started: the object is inactive",
                     owner.typeName(), owner.gameObject().name);
        handle.destroy();
        return;
    }
    // Listed before its first part runs, so that a StopAllRoutines there stops it too.
    std::vector<State::RunningRoutine>& routines = state_->routines;
    routines.push_back({Ref<Component>(owner), handle});
    std::size_t index = routines.size() - 1;
    handle.resume();
    if (!handle.done()) return;
    routines[index].stopped = true;
    state_->routinesStopped = true;
    LogRoutineFailure(*this, owner, handle.promise());
}

void World::StopRoutines(const Component& owner) {
    for (State::RunningRoutine& routine : state_->routines)
        if (routine.owner.handle() == owner.handle()) {
            routine.stopped = true;
            state_->routinesStopped = true;
        }
}

void World::DropRoutines() {
    for (State::RunningRoutine& routine : state_->routines) routine.handle.destroy();
    state_->routines.clear();
}

void World::ResumeRoutines() {
    std::vector<State::RunningRoutine>& routines = state_->routines;
    std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine::Handle handle = routines[i].handle;
        Component* owner = routines[i].owner.get();
        if (routines[i].stopped || !owner || !owner->gameObject().activeInHierarchy()) {
            routines[i].stopped = true;
            state_->routinesStopped = true;
            continue;
        }
        Routine::promise_type& promise = handle.promise();
        if (promise.suspendedFrame >= time_.frameCount) continue;
        bool due =
            promise.clock == Routine::Clock::Frame ||
            (promise.clock == Routine::Clock::Game && time_.time + WAIT_SLACK >= promise.until) ||
            (promise.clock == Routine::Clock::Realtime &&
             time_.unscaledTime + WAIT_SLACK >= promise.until);
        if (!due) continue;
        handle.resume();
        if (handle.done()) {
            routines[i].stopped = true;
            state_->routinesStopped = true;
            LogRoutineFailure(*this, *owner, promise);
        }
    }
    // Most frames stop no routine and leave nothing to sweep.
    if (!state_->routinesStopped) return;
    state_->routinesStopped = false;
    std::erase_if(routines, [](State::RunningRoutine& routine) {
        if (!routine.stopped) return false;
        routine.handle.destroy();
        return true;
    });
}

void World::AdoptSystem(FramePhase phase, FrameSystem* system, std::size_t id) {
    std::unique_ptr<FrameSystem> owned(system);
    state_->systems[static_cast<int>(phase)].push_back(system);
    std::vector<FrameSystem*>& byId = state_->systemsById;
    if (byId.size() <= id) byId.resize(id + 1, nullptr);
    byId[id] = system;
    state_->systemStore.push_back(std::move(owned));
}

FrameSystem* World::SystemById(std::size_t id) const {
    const std::vector<FrameSystem*>& byId = state_->systemsById;
    return id < byId.size() ? byId[id] : nullptr;
}

void World::RunSystems(FramePhase phase) {
    // Indexed: a system may add another to this phase on first use; it runs in this pass.
    auto& list = state_->systems[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Run(*this);
}

void World::DestroyMarked() {
    std::vector<State::DelayedDestroy>& delayedDestroys = state_->delayedDestroys;
    for (State::DelayedDestroy& delayed : delayedDestroys) {
        if (time_.time + WAIT_SLACK < delayed.at) continue;
        if (GameObject* object = delayed.object.get()) Destroy(*object);
        delayed.object = nullptr;
    }
    std::erase_if(delayedDestroys, [](const State::DelayedDestroy& d) { return !d.object; });
    // OnDestroy may destroy more; take the queues in turns.
    std::vector<GameObject*>& destroyQueue = state_->destroyQueue;
    while (!destroyQueue.empty() || !state_->componentDestroyQueue.empty()) {
        DestroyComponentsNow();
        if (destroyQueue.empty()) continue;
        std::vector<GameObject*> queue = std::move(destroyQueue);
        destroyQueue.clear();
        state_->DestroyNow(*this, queue);
    }
}

void World::Destroy(Component& component) {
    if (!component.destroyed_) state_->componentDestroyQueue.emplace_back(component);
}

void World::DestroyComponentsNow() {
    std::vector<Ref<Component>> queue = std::move(state_->componentDestroyQueue);
    state_->componentDestroyQueue.clear();
    for (Ref<Component>& marked : queue) {
        Component* c = marked.get();
        if (!c || c->destroyed_ || c->gameObject().dying_) continue;
        EndComponent(*c);
        ForgetComponent(*c);
        GameObject& object = c->gameObject();
        std::erase_if(object.components_,
                      [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
        object.ComponentsChanged();
    }
}

void World::State::DestroyNow(World& world, const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> dying;
    std::function<void(GameObject&)> collect = [&](GameObject& object) {
        if (object.dying_) return;
        object.dying_ = true;
        dying.push_back(&object);
        for (Transform* child : object.transform().children()) collect(child->gameObject());
    };
    for (GameObject* root : roots) collect(*root);
    // Indexed loops, taken again until a pass ends nothing new: a callback may add components
    // to a dying object (also to one whose own turn is over), or put new children under one;
    // those go with it, so that nothing is left pointing at a freed object or parent.
    for (bool ended = true; ended;) {
        ended = false;
        for (std::size_t i = 0; i < dying.size(); ++i) {
            GameObject& object = *dying[i];
            for (std::size_t k = 0; k < object.components_.size(); ++k) {
                Component& c = *object.components_[k];
                if (c.destroyed_) continue;
                ended = true;
                world.EndComponent(c);
            }
            if (i + 1 == dying.size())
                for (std::size_t d = 0; d < dying.size(); ++d)
                    for (Transform* child : dying[d]->transform().children())
                        collect(child->gameObject());
        }
    }
    for (GameObject* object : dying) {
        Transform* parent = object->transform().parent();
        if (parent && !parent->gameObject().dying_) object->transform().DetachFromParent();
        for (auto& component : object->components_) world.ForgetComponent(*component);
        registry.Remove(object->handle());
    }
    FreeDying(dying);
}

void World::EndComponent(Component& c) {
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    c.destroyed_ = true;
    c.runnable_ = false;
    if (c.awoken_) Invoke(c, "OnDestroy", [&c] { c.OnDestroy(); });
}

void World::ForgetComponent(Component& c) {
    state_->registry.Remove(c.handle());
    if (c.overridesUpdate_) state_->update.Remove(c);
    if (c.overridesFixedUpdate_) state_->fixedUpdate.Remove(c);
    if (c.startQueued_) state_->startQueue[c.startPlace_] = nullptr;
    if (c.syncQueued_) std::erase(state_->syncQueue, &c);  // only while a build is under way
}

void World::State::FreeDying(const std::vector<GameObject*>& dying) {
    std::erase_if(destroyQueue, [](GameObject* object) { return object->dying_; });
    for (GameObject* object : dying) objects.Remove(*object);
}

void World::SetApplicationPaused(bool paused) {
    std::vector<Ref<Component>> listeners;
    for (auto& object : state_->objects.entries())
        if (object)
            for (auto& component : object->components_)
                if (component->enableNotified_) listeners.emplace_back(component.get());
    for (Ref<Component>& listener : listeners)
        if (Component* c = listener.get())
            Invoke(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    state_->applicationPaused.Invoke(paused);
    if (paused) state_->store->WaitDurable();
}

void World::LogFailure(Component& component, const char* callback, const char* what) {
    Log::Error("{} of {} on '{}' failed: {}", callback, component.typeName(),
               component.gameObject().name, what);
}
