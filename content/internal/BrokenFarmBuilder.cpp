/*
 * Puts a single text into the world, a fixed headline with the caller's error on the line below
 * it.
 */
#include "content/internal/BrokenFarmBuilder.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace BrokenFarmBuilder {

void Build(World& world, const std::string& error) {
    Text& message = world.CreateObject("LayoutError").AddComponent<Text>();
    message.position = {540.0f, 960.0f};
    message.size = {1000.0f, 600.0f};
    message.text = "The farm could not be loaded.\n" + error;
}

}  // namespace BrokenFarmBuilder
