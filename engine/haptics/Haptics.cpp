#include "engine/haptics/Haptics.h"

#include <cassert>

#include "engine/core/World.h"

Haptics& Haptics::Of(World& world) {
    if (Haptics* haptics = world.GetSystem<Haptics>()) return *haptics;
    // The draw phase: no system that may ask for a tap for the first time runs there.
    return world.AddSystem<Haptics>(FramePhase::Draw, world);
}

Haptics::Haptics(World& world) : world_(world), output_(std::make_unique<HeadlessHaptics>()) {}

void Haptics::LightImpact() { output_->LightImpact(world_.time().time); }

void Haptics::SetOutput(std::unique_ptr<HapticsOutput> output) {
    assert(output && "a haptics output is needed");
    output_ = std::move(output);
}

HeadlessHaptics* Haptics::headless() { return dynamic_cast<HeadlessHaptics*>(output_.get()); }
