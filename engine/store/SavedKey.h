// A saved-state key together with the kind of value kept under it (int, float or
// std::string). The store reads and writes a typed key only as its own kind, so a key read or
// written as another kind does not build; `text` is what the saved state holds it under.
#pragma once

#include <string_view>
#include <type_traits>

template <typename Value>
struct SavedKey {
    std::string_view text;

    // Where any kind will do: HasKey, a key compared with a layout's texts.
    constexpr operator std::string_view() const { return text; }
    friend constexpr bool operator==(SavedKey key, std::string_view other) {
        return key.text == other;
    }
};

// A kind other than `Own`: the store refuses a typed key of such a kind where `Own` is read or
// written.
template <typename Value, typename Own>
concept OtherKindThan = !std::is_same_v<Value, Own>;
