// One frame of a person's play in the window, as one call: the real time since the last
// frame, the bot's move when a bot plays, then the window's frame. The desktop calls it in a
// loop until the window closes; a browser calls it once per animation frame.
#pragma once

#include <chrono>

#include "content/bot/FarmBot.h"

class GameWindow;
class World;

class PlayFrame {
public:
    PlayFrame(GameWindow& window, World& world, bool bot)
        : window_(window), world_(world), bot_(bot) {}

    // False once the person closed the window.
    bool operator()();

private:
    using Clock = std::chrono::steady_clock;

    GameWindow& window_;
    World& world_;
    bool bot_;
    FarmBot farmBot_;
    bool started_ = false;
    Clock::time_point last_;
};
