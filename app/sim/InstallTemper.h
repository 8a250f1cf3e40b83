// Who plays one install of the simulation: the bot's temper (how far it pushes the stick, its
// pauses, how often it watches an offered ad, whether it closes dialogs), the character it
// picks and how long the phone lies unused between its sessions. All drawn from the
// simulation's seed and the install's number, so the same seed plays the same people.
#pragma once

#include <cstdint>
#include <vector>

#include "content/bot/FarmBot.h"

struct InstallTemper {
    FarmBot::Temper temper;
    int character = 0;
    // The seed of the install's world and sandbox random sources.
    std::uint32_t seed = 1;
    // Minutes between session k and k + 1 (one fewer than the sessions).
    std::vector<double> pauseMinutes;

    static InstallTemper Draw(unsigned simSeed, int index, int sessions);
};
