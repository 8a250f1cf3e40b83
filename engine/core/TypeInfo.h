// What the engine knows of a component type: its name, a small index for the dispatch lists,
// and which per-frame callbacks it overrides.
#pragma once

#include <string_view>
#include <type_traits>
#include <typeinfo>

class Component;

struct TypeInfo {
    std::string_view name;
    int index;
    bool overridesUpdate;
    bool overridesFixedUpdate;

    template <typename T>
    static const TypeInfo& Of();

    // Registers a type at first use; indices follow the order of first use.
    static int NextIndex();
    static std::string_view Demangle(const char* mangled);
};

template <typename T>
const TypeInfo& TypeInfo::Of() {
    // A type that does not declare Update names Component's own member here.
    static const TypeInfo info{
        Demangle(typeid(T).name()),
        NextIndex(),
        !std::is_same_v<decltype(&T::Update), void (Component::*)()>,
        !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
    };
    return info;
}
