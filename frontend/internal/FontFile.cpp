/*
 * Tries a fixed list of paths in order and returns the first that is a regular file, or nothing.
 */
#include "frontend/internal/FontFile.h"

#include <SDL.h>

#include <vector>

namespace FontFile {

std::optional<std::filesystem::path> Find() {
    constexpr const char* NAME = "DejaVuSans-Bold.ttf";
    std::vector<std::filesystem::path> places;
    if (char* base = SDL_GetBasePath()) {
        places.push_back(std::filesystem::path(base) / "assets" / "fonts" / NAME);
        places.push_back(std::filesystem::path(base) / ".." / "share" / "farm" / "fonts" / NAME);
        SDL_free(base);
    }
    places.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / NAME);
    // With an error code the check does not throw: a place that cannot be read counts as not
    // found.
    std::error_code ignored;
    for (const auto& place : places)
        if (std::filesystem::is_regular_file(place, ignored)) return place;
    return std::nullopt;
}

}  // namespace FontFile
