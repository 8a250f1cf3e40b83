// The vibration switch for the whole run and the one light haptic tap that the game's sounds,
// the character choice and the guide steps ask for.
#pragma once

class Vibration {
public:
    Vibration() = delete;

    // One light tap, when the switch is on.
    static void VibrationFunc();
    // Sets the switch; the saved setting is the toggle's business.
    static void ChangeStatus(bool i);
    static bool status() { return vibStatus; }

private:
    // On until something switches it off; outlives scene changes.
    static inline bool vibStatus = true;
};
