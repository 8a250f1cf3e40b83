// A value kept in the saved-state store (a 32-bit integer, a 32-bit float or a text), and one
// change of a key on its way from the store's memory to its file.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// The alternative's index is the kind kept in the file: 0 integer, 1 float, 2 text.
using SavedValue = std::variant<std::int32_t, float, std::string>;

// The key points into the store's memory, whose keys never change or move once made, so a
// change carries no copy of its key.
struct SavedWrite {
    const std::string* key = nullptr;
    SavedValue value;
};
