#include "app/PlayFrame.h"

#include "engine/log/Log.h"
#include "frontend/GameWindow.h"

bool PlayFrame::operator()() {
    const Clock::time_point now = Clock::now();
    // The first frame draws the start as it stands; time runs from it on.
    const float frame = started_ ? std::chrono::duration<float>(now - last_).count() : 0.0f;
    last_ = now;
    if (started_ && bot_) farmBot_.Act(world_);
    const bool open = window_.Frame(frame);
    if (!started_) Log::Info("The first frame is shown");
    started_ = true;
    return open;
}
