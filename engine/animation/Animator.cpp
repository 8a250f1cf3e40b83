/*
 * Keeps integers and booleans in two separate lists, so one name may stand in both without a
 * clash. Setting overwrites a parameter that is found and appends one that is not, which keeps
 * names unique within a list.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

namespace {
template <typename List>
auto* FindParameter(List& list, std::string_view name) {
    auto found = std::find_if(list.begin(), list.end(),
                              [name](const auto& parameter) { return parameter.name == name; });
    // The pointer leads into the vector, so it holds only until the next parameter is appended.
    return found == list.end() ? nullptr : &*found;
}
}  // namespace

void Animator::SetInteger(std::string_view name, int value) {
    if (auto* parameter = FindParameter(integers_, name))
        parameter->value = value;
    else
        integers_.push_back({std::string(name), value});
}

int Animator::GetInteger(std::string_view name) const {
    const auto* parameter = FindParameter(integers_, name);
    return parameter ? parameter->value : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* parameter = FindParameter(bools_, name))
        parameter->value = value;
    else
        bools_.push_back({std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
    const auto* parameter = FindParameter(bools_, name);
    return parameter && parameter->value;
}
