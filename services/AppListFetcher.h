// On its first frame, asks the phone platform for the installed packages and writes each
// package name to the log; the list goes nowhere else.
#pragma once

#include "engine/core/Component.h"

class AppListFetcher : public Component {
public:
    void Start() override;

    // A failing platform call stops the listing and reaches the engine's handling of failures.
    void GetInstalledApps();
};
