// The animation state of a model as named parameters (integers and booleans) that the game
// writes and the window's model drawing reads. A parameter exists once it was first set; reading
// one that was never set gives 0 or false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

class Animator : public Component {
public:
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

private:
    template <typename T>
    struct Parameter {
        std::string name;
        T value;
    };
    // A handful of parameters per model: a list searched in order beats a map, and a lookup
    // by a literal name allocates nothing.
    std::vector<Parameter<int>> integers_;
    std::vector<Parameter<bool>> bools_;
};
