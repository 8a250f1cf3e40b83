/*
 * Makes tweens from the present value of their target and drives them once per frame. Each making
 * method gets a tween from `Make`, which lists it as running at once, and then fills in its kind,
 * target, start and end. `Run` advances the tweens in the order made and calls their callbacks,
 * and only after that pass moves the finished ones to the spare list, where `Make` picks them up
 * again.
 */
#include "engine/tween/Tweens.h"

#include <functional>

#include "engine/core/Guarded.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/UiElement.h"

Tweens& Tweens::Of(World& world) {
    if (Tweens* tweens = world.GetSystem<Tweens>()) return *tweens;
    return world.AddSystem<Tweens>(FramePhase::Tweens, world);
}

Tween& Tweens::LocalJump(Transform& target, glm::vec3 localTarget, float power, int jumps,
                         float duration) {
    Tween& tween = Make(duration);
    tween.kind_ = Tween::Kind::LocalJump;
    tween.object_ = Ref<GameObject>(target.gameObject());
    tween.from_ = target.localPosition();
    tween.to_ = localTarget;
    tween.jumpPower_ = power;
    tween.jumps_ = jumps;
    return tween;
}

Tween& Tweens::LocalRotate(Transform& target, glm::quat localRotation, float duration) {
    Tween& tween = Make(duration);
    tween.kind_ = Tween::Kind::LocalRotate;
    tween.object_ = Ref<GameObject>(target.gameObject());
    tween.fromRotation_ = target.localRotation();
    tween.toRotation_ = localRotation;
    return tween;
}

Tween& Tweens::LocalRotate(Transform& target, glm::vec3 eulerDegrees, float duration) {
    return LocalRotate(target, glm::quat(glm::radians(eulerDegrees)), duration);
}

Tween& Tweens::Scale(Transform& target, glm::vec3 localScale, float duration) {
    Tween& tween = Make(duration);
    tween.kind_ = Tween::Kind::Scale;
    tween.object_ = Ref<GameObject>(target.gameObject());
    tween.from_ = target.localScale();
    tween.to_ = localScale;
    return tween;
}

Tween& Tweens::Slide(UiElement& target, glm::vec2 position, float duration) {
    Tween& tween = Make(duration);
    tween.kind_ = Tween::Kind::Slide;
    tween.element_ = Ref<UiElement>(target);
    // Slides share the three-component start and end fields with the other kinds; z stays 0 and is
    // dropped when the position is written.
    tween.from_ = glm::vec3(target.position, 0.0f);
    tween.to_ = glm::vec3(position, 0.0f);
    return tween;
}

// Finished tweens stay in `running_` until the end of `Run`, so a count taken inside a callback
// has to leave them out.
int Tweens::runningCount() const {
    int count = 0;
    for (const auto& tween : running_)
        if (!tween->finished_) ++count;
    return count;
}

Tween& Tweens::Make(float duration) {
    std::unique_ptr<Tween> tween;
    if (spare_.empty()) {
        tween = std::make_unique<Tween>();
    } else {
        // A reused tween is overwritten with a fresh one, so no callback, ease or flag of its last
        // run carries over.
        tween = std::move(spare_.back());
        spare_.pop_back();
        *tween = Tween();
    }
    tween->duration_ = duration;
    // Lets `Run` skip the tween for the rest of this frame, so it starts to move in the next one.
    tween->createdFrame_ = world_.time().frameCount;
    // The list holds pointers, so the returned reference stays good when the list grows, also
    // while `Run` is holding a tween and its callback makes another.
    running_.push_back(std::move(tween));
    return *running_.back();
}

void Tweens::Run(World& world) {
    float deltaTime = world.time().deltaTime;
    long frame = world.time().frameCount;
    // Indexed: a completion callback may start new tweens, which move from the next frame.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Tween& tween = *running_[i];
        if (tween.finished_ || tween.createdFrame_ >= frame) continue;
        bool ended = tween.Advance(deltaTime);
        // A land-only tween writes nothing on the way, so its step callback runs only at the end.
        // A tween that ended because its target is gone gets no step call.
        if (tween.onStep_ && tween.TargetAlive() && (ended || !tween.landOnly_)) {
            const GameObject* object = tween.targetObject();
            RunGuarded(tween.onStep_, [object](const char* what) {
                Log::Error("A step of a tween on '{}' failed: {}", object->name, what);
            });
        }
        if (!ended) continue;
        tween.finished_ = true;
        tween.onStep_ = nullptr;
        // Moved into a local that dies with this pass of the loop, so whatever the callback
        // captured is not held on by the spare tween, even when the callback is not called.
        std::function<void()> callback = std::move(tween.onComplete_);
        tween.onComplete_ = nullptr;
        if (!tween.reachedEnd_ || !callback) continue;
        const GameObject* object = tween.targetObject();
        RunGuarded(callback, [object](const char* what) {
            Log::Error("The completion of a tween on '{}' failed: {}", object->name, what);
        });
    }
    // Closes the gaps while keeping the order made, which decides who writes last. From A,
    // finished, B: A stays, the finished one goes to `spare_`, B moves to index 1 and the list
    // shrinks to 2. An entry already in its place is not moved onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i]->finished_)
            spare_.push_back(std::move(running_[i]));
        else if (kept++ != i)
            running_[kept - 1] = std::move(running_[i]);
    }
    running_.resize(kept);
}
