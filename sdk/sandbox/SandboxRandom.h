// The one seeded random source of the sandbox services, so that a run with the same seed and the
// same calls fills, fails and clicks the same ads.
#pragma once

#include <cstdint>
#include <random>

namespace Sdk {

class SandboxRandom {
public:
    explicit SandboxRandom(std::uint64_t seed) : engine_(seed) {}

    // A number in [0, 1), the same sequence for the same seed on every machine.
    double Next();
    // True with probability `rate`: always for 1, never for 0. Draws one number either way.
    bool Chance(double rate) { return Next() < rate; }

private:
    std::mt19937_64 engine_;
};

}  // namespace Sdk
