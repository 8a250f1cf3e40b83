// [SECTION] index
// - The world of this thread; making, finding and marking objects; builds and their wake-up
// - Waking components: SyncComponent, DoSyncComponent (Awake, OnEnable, OnDisable)
// - One frame: Step and the phases below
// - Routines: StartRoutine, ResumeRoutines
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

#include "engine/core/GameObject.h"
#include "engine/core/OrderedList.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"

struct World::ObjectLists {
    OrderedList<std::unique_ptr<GameObject>, &GameObject::place_> objects;
    OrderedList<Component*, &Component::updatePlace_> update;
    OrderedList<Component*, &Component::fixedUpdatePlace_> fixedUpdate;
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
}  // namespace

thread_local constinit const ObjectRegistry* RefLookup::registry = nullptr;

void World::MakeCurrent(World* world) {
    current = world;
    RefLookup::registry = world ? &world->registry_ : nullptr;
}

World::World(std::unique_ptr<SaveStore> store)
    : store_(store ? std::move(store) : SaveStore::OpenInMemory()),
      lists_(std::make_unique<ObjectLists>()) {
    liveWorlds.push_back(this);
    MakeCurrent(this);
}

World::~World() {
    // Its objects' last callbacks reach their own world and its objects, also when a newer
    // world is current (a restart that makes the new world before dropping this one).
    MakeCurrent(this);
    DropRoutines();
    std::vector<GameObject*> all;
    for (auto& object : lists_->objects.entries())
        if (object && !object->transform().parent()) all.push_back(object.get());
    DestroyNow(all);
    DropRoutines();  // those started by OnDisable or OnDestroy just now
    store_.reset();  // waits until every write is durable
    std::erase(liveWorlds, this);
    MakeCurrent(liveWorlds.empty() ? nullptr : liveWorlds.back());
}

World& World::Current() {
    assert(current && "no world on this thread");
    return *current;
}

World* World::CurrentOrNull() { return current; }

int World::objectCount() const { return static_cast<int>(lists_->objects.count()); }

const std::vector<std::unique_ptr<GameObject>>& World::objectEntries() const {
    return lists_->objects.entries();
}

std::size_t World::NextSystemId() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto made = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *made;
    lists_->objects.Add(std::move(made));
    Register(object);
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

void World::Destroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    if (object.destroyMarked_) return;
    object.destroyMarked_ = true;
    destroyQueue_.push_back(&object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.transform().root().gameObject().survivesSceneLoad_ = true;
}

void World::Build(const std::function<void()>& builder) {
    ++buildDepth_;
    try {
        builder();
    } catch (...) {
        // What was made before the failure wakes now, not at some later unrelated build.
        if (--buildDepth_ == 0) WakeBuilt();
        throw;
    }
    if (--buildDepth_ == 0) WakeBuilt();
}

void World::WakeBuilt() {
    // Waking may build more (a component that instantiates in Awake); take the queue in turns.
    while (!syncQueue_.empty()) {
        std::vector<Component*> queue = std::move(syncQueue_);
        syncQueue_.clear();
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

GameObject* World::Find(std::string_view name) const {
    for (const auto& object : lists_->objects.entries())
        if (object && object->activeInHierarchy() && object->name == name) return object.get();
    return nullptr;
}

void World::Register(GameObject& object) { object.handle_ = registry_.Add(&object); }

void World::Register(Component& component) {
    component.world_ = this;
    component.handle_ = registry_.Add(&component);
    if (component.overridesUpdate_) lists_->update.Add(&component);
    if (component.overridesFixedUpdate_) lists_->fixedUpdate.Add(&component);
}

void World::SyncComponent(Component& component) {
    if (buildDepth_ > 0) {
        if (!component.syncQueued_) {
            component.syncQueued_ = true;
            syncQueue_.push_back(&component);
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
            c.startPlace_ = startQueue_.size();
            startQueue_.push_back(&c);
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
    accumulator_ += scaled;
    time_.deltaTime = scaled;  // what Start and the frame-start systems see, too

    RunSystems(FramePhase::FrameStart);
    LoadPendingScene();
    StartComponents();
    RunPhysicsSteps();
    time_.deltaTime = scaled;
    Dispatch(lists_->update.entries(), "Update", [](Component& c) { c.Update(); });
    ResumeRoutines();
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Navigation);
    RunSystems(FramePhase::Draw);
    DestroyMarked();
    // The log's per-frame lines, and without threads its flushes and the store's commits,
    // follow the frame's end.
    Log::Tick();
    store_->Tick();
}

void World::LoadPendingScene() {
    if (!scenes_.pending_) return;
    int index = *scenes_.pending_;
    scenes_.pending_.reset();

    std::vector<GameObject*> leaving;
    for (auto& object : lists_->objects.entries())
        if (object && !object->transform().parent() && !object->survivesSceneLoad_)
            leaving.push_back(object.get());
    DestroyNow(leaving);

    scenes_.active_ = index;
    const SceneManager::Scene& scene = scenes_.scenes_[static_cast<std::size_t>(index)];
    if (!RunGuarded([&] { Build([&] { scene.builder(*this); }); },
                    [&](const char* what) {
                        Log::Error("Loading scene '{}' failed: {}", scene.name, what);
                    }))
        return;
    // The scene is loaded; a failing listener is its own error, and the frame goes on.
    RunGuarded([&] { scenes_.sceneLoaded.Invoke(index, scene.name); },
               [&](const char* what) {
                   Log::Error("A listener of the loading of scene '{}' failed: {}", scene.name,
                              what);
               });
}

void World::StartComponents() {
    // Creation order; components woken during a Start join the queue and start in this pass
    // (no component is forgotten meanwhile, so their places need not be kept).
    std::erase(startQueue_, nullptr);
    std::stable_sort(startQueue_.begin(), startQueue_.end(), [](Component* a, Component* b) {
        return a->handle().generation < b->handle().generation;
    });
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->enableNotified_) continue;
        c->started_ = true;
        Invoke(*c, "Start", [c] { c->Start(); });
        c->runnable_ = c->enableNotified_;
    }
    startQueue_.clear();
}

void World::RunPhysicsSteps() {
    double step = time_.fixedDeltaTime;
    while (accumulator_ + STEP_SLACK >= step) {
        accumulator_ -= step;
        time_.fixedTime += step;
        time_.deltaTime = time_.fixedDeltaTime;
        Dispatch(lists_->fixedUpdate.entries(), "FixedUpdate",
                 [](Component& c) { c.FixedUpdate(); });
        RunSystems(FramePhase::PhysicsStep);
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
}

template <typename Call>
void World::Dispatch(const std::vector<Component*>& list, const char* callback, Call call) {
    // Indexed: a callback may add components, which grows the list; they run from the next
    // frame on, since they have not started yet.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->runnable_) continue;
        Invoke(*c, callback, [&] { call(*c); });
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
    routines_.push_back({Ref<Component>(owner), handle});
    std::size_t index = routines_.size() - 1;
    handle.resume();
    if (!handle.done()) return;
    routines_[index].stopped = true;
    LogRoutineFailure(owner, handle.promise());
}

void World::StopRoutines(const Component& owner) {
    for (RunningRoutine& routine : routines_)
        if (routine.owner.handle() == owner.handle()) routine.stopped = true;
}

void World::DropRoutines() {
    for (RunningRoutine& routine : routines_) routine.handle.destroy();
    routines_.clear();
}

void World::ResumeRoutines() {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine::Handle handle = routines_[i].handle;
        Component* owner = routines_[i].owner.get();
        if (routines_[i].stopped || !owner || !owner->gameObject().activeInHierarchy()) {
            routines_[i].stopped = true;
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
            routines_[i].stopped = true;
            LogRoutineFailure(*owner, promise);
        }
    }
    std::erase_if(routines_, [](RunningRoutine& routine) {
        if (!routine.stopped) return false;
        routine.handle.destroy();
        return true;
    });
}

void World::RunSystems(FramePhase phase) {
    // Indexed: a system may add another to this phase on first use; it runs in this pass.
    auto& list = systems_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Run(*this);
}

void World::DestroyMarked() {
    for (DelayedDestroy& delayed : delayedDestroys_) {
        if (time_.time + WAIT_SLACK < delayed.at) continue;
        if (GameObject* object = delayed.object.get()) Destroy(*object);
        delayed.object = nullptr;
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    // OnDestroy may destroy more; take the queues in turns.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        DestroyComponentsNow();
        if (destroyQueue_.empty()) continue;
        std::vector<GameObject*> queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        DestroyNow(queue);
    }
}

void World::Destroy(Component& component) {
    if (!component.destroyed_) componentDestroyQueue_.emplace_back(component);
}

void World::DestroyComponentsNow() {
    std::vector<Ref<Component>> queue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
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

void World::DestroyNow(const std::vector<GameObject*>& roots) {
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
                EndComponent(c);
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
        for (auto& component : object->components_) ForgetComponent(*component);
        registry_.Remove(object->handle());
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
    registry_.Remove(c.handle());
    if (c.overridesUpdate_) lists_->update.Remove(c);
    if (c.overridesFixedUpdate_) lists_->fixedUpdate.Remove(c);
    if (c.startQueued_) startQueue_[c.startPlace_] = nullptr;
    if (c.syncQueued_) std::erase(syncQueue_, &c);  // only while a build is under way
}

void World::FreeDying(const std::vector<GameObject*>& dying) {
    std::erase_if(destroyQueue_, [](GameObject* object) { return object->dying_; });
    for (GameObject* object : dying) lists_->objects.Remove(*object);
}

void World::SetApplicationPaused(bool paused) {
    std::vector<Ref<Component>> listeners;
    for (auto& object : lists_->objects.entries())
        if (object)
            for (auto& component : object->components_)
                if (component->enableNotified_) listeners.emplace_back(component.get());
    for (Ref<Component>& listener : listeners)
        if (Component* c = listener.get())
            Invoke(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    applicationPaused.Invoke(paused);
    if (paused) store_->WaitDurable();
}

void World::LogRoutineFailure(Component& owner, const Routine::promise_type& promise) {
    if (!promise.failure) return;
    Invoke(owner, "a routine", [&] { std::rethrow_exception(promise.failure); });
}

void World::LogFailure(Component& component, const char* callback, const char* what) {
    Log::Error("{} of {} on '{}' failed: {}", callback, component.typeName(),
               component.gameObject().name, what);
}
