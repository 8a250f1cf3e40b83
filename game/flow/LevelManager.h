// The level counter: the farm has no levels of its own, so every opened pay-in area counts as a
// completed level for the reports. Keeps the number of the level in progress (saved), reports
// its start at every start of the farm and its completion, with the lifetime-value report for
// the first ten levels.
#pragma once

#include <string>

#include "engine/core/Component.h"

class LevelManager : public Component {
public:
    // A pay-in area opened after being paid: this level is complete, the next one starts.
    void CompletedLevel();
    // The completion report: the value report where that level has one, else the plain events.
    void SendLevelCompleteEvent();
    // Reports the level in progress as started.
    void StartAgain();

    int level() const { return fakeLevel; }
    // "Level_" and the number.
    static std::string LevelName(int level);

    void Start() override;

private:
    int fakeLevel = 1;
};
