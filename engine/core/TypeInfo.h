// What the engine knows of a component type: its name and which per-frame and per-step
// callbacks it overrides.
#pragma once

#include <string_view>
#include <type_traits>
#include <typeinfo>

class Collider;
class Component;

struct TypeInfo {
    std::string_view name;
    bool overridesUpdate;
    bool overridesFixedUpdate;
    bool overridesTriggerStay;

    template <typename T>
    static const TypeInfo& Of();

    static std::string_view Demangle(const char* mangled);
};

template <typename T>
const TypeInfo& TypeInfo::Of() {
    // A type that does not declare Update names Component's own member here.
    static const TypeInfo info{
        Demangle(typeid(T).name()),
        !std::is_same_v<decltype(&T::Update), void (Component::*)()>,
        !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
        !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>,
    };
    return info;
}
