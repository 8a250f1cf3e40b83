// A sound that can be played: its name (which the window maps to a sound file) and its length.
#pragma once

#include <string>

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
};
