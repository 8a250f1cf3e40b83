// A notification of an outside service: handlers subscribe with Add, leave with Remove, and run
// in subscription order each time the service raises it. A handler may add and remove handlers,
// but must not destroy the object that owns the signal.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace Sdk {

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // Returns the id that Remove takes. A handler added while the signal is being raised first
    // runs at the next raise.
    Id Add(Handler handler) {
        entries_.push_back({++lastId_, std::move(handler), false});
        return lastId_;
    }

    // Safe from inside a handler, also for the handler that is running.
    void Remove(Id id) {
        for (Entry& entry : entries_)
            if (entry.id == id) entry.removed = true;
        Compact();
    }

    bool HasSubscribers() const {
        for (const Entry& entry : entries_)
            if (!entry.removed) return true;
        return false;
    }

    void Raise(Args... args) {
        ++raising_;
        // A deque keeps the running handler in place while others subscribe.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (!entries_[i].removed) entries_[i].handler(args...);
        --raising_;
        Compact();
    }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool removed;
    };

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    }

    std::deque<Entry> entries_;
    Id lastId_ = 0;
    int raising_ = 0;
};

}  // namespace Sdk
