// A pay-in area that opens by removing its whole object (a fence with its price sign).
#pragma once

#include "game/expansion/PayInArea.h"

class NewAreaOpen : public PayInArea {
public:
    void Open() override;
};
