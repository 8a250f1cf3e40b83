// A notification and its listeners: a scene binds listeners to its objects' events (a button's
// click, a scene load) and an outside service raises its own (an ad loaded, a start finished).
// Each raise calls the listeners in the order they were added.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

// What AddListener returns, for RemoveListener.
using ListenerId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    // A listener added while the event is raised first runs at the next raise.
    ListenerId AddListener(Listener listener) {
        entries_.push_back({++lastId_, std::move(listener), false});
        return lastId_;
    }

    // Safe from inside a listener, also for the one that is running; a listener removed while
    // the event is raised does not run in the rest of that raise.
    void RemoveListener(ListenerId id) {
        for (Entry& entry : entries_)
            if (entry.id == id) entry.removed = true;
        Compact();
    }

    bool HasListeners() const {
        for (const Entry& entry : entries_)
            if (!entry.removed) return true;
        return false;
    }

    // A listener that throws stops the raise and the failure reaches the caller. A listener
    // must not destroy the object that owns the event.
    void Invoke(Args... args) {
        Raising raising(*this);
        // A deque keeps the running listener in place while others are added.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (!entries_[i].removed) entries_[i].listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool removed;
    };

    // Counts a raise under way, also one that a throwing listener ends.
    class Raising {
    public:
        explicit Raising(Event& event) : event_(event) { ++event_.raising_; }
        ~Raising() {
            --event_.raising_;
            event_.Compact();
        }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;

    private:
        Event& event_;
    };

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    }

    std::deque<Entry> entries_;
    ListenerId lastId_ = 0;
    int raising_ = 0;
};
