// The saved-state store's keys in memory: each key's typed value, and where its latest change
// waits in the writer's batch. Reads never leave memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/store/internal/SavedValue.h"

// Frame thread only. Its keys are never erased, so the writer's batch may point at them.
class KeyMap {
public:
    // A key's value, and the batch and slot where its latest change waits.
    struct Entry {
        SavedValue value;
        std::uint64_t batch = 0;
        std::size_t slot = 0;
    };
    using Keyed = std::pair<const std::string, Entry>;

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // The key's value when it was last written as T, else nullptr.
    template <typename T>
    const T* Find(std::string_view key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? nullptr : std::get_if<T>(&found->second.value);
    }
    // The key's place, made empty when it is new.
    Keyed& EntryFor(std::string_view key) {
        auto found = values_.find(key);
        if (found == values_.end()) found = values_.emplace(std::string(key), Entry{}).first;
        return *found;
    }
    // A key as read from the file.
    void Put(std::string key, SavedValue value) {
        values_.insert_or_assign(std::move(key), Entry{std::move(value)});
    }
    void Clear() { values_.clear(); }
    std::size_t size() const { return values_.size(); }
    template <typename Visit>
    void ForEach(Visit visit) {
        for (Keyed& keyed : values_) visit(keyed);
    }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> values_;
};
