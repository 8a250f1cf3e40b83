#include "app/sim/InstallTemper.h"

#include <cmath>
#include <random>

namespace {

// The same numbers on every standard library: mt19937's output is fixed by the standard, the
// distributions are not.
class Draws {
public:
    Draws(unsigned simSeed, int index) {
        std::seed_seq seq{simSeed, static_cast<unsigned>(index), 0x5eed'f00du};
        engine_.seed(seq);
    }
    double Uniform(double low, double high) {
        return low + (high - low) * (static_cast<double>(engine_() >> 8) / 16777216.0);
    }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
    std::uint32_t Next() { return engine_(); }

private:
    std::mt19937 engine_;
};

}  // namespace

InstallTemper InstallTemper::Draw(unsigned simSeed, int index, int sessions) {
    Draws draws(simSeed, index);
    InstallTemper install;
    FarmBot::Temper& t = install.temper;
    t.stick = static_cast<float>(draws.Uniform(0.55, 1.0));
    t.pauseChance = static_cast<float>(draws.Uniform(0.0, 0.06));
    t.pauseSeconds = static_cast<float>(draws.Uniform(1.0, 8.0));
    t.watchChance = static_cast<float>(draws.Uniform(0.1, 1.0));
    t.closesDialogs = draws.Chance(0.85);
    t.seed = draws.Next() | 1u;
    install.character = static_cast<int>(draws.Uniform(0.0, 3.0));
    install.seed = draws.Next() | 1u;
    // Phones lie unused from a few minutes to a day: uniform on a log scale.
    for (int k = 1; k < sessions; ++k)
        install.pauseMinutes.push_back(std::exp(draws.Uniform(std::log(5.0), std::log(1440.0))));
    return install;
}
