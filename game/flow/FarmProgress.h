// The farm's progress at the top of the screen: the level in progress ("Level 3") and how many of
// the farm's pay-in areas are open ("4 of 14 areas open"), with a bar that fills as they open. The
// texts change only when a number does.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelManager;
class PayInArea;

class FarmProgress : public Component {
public:
    Ref<LevelManager> levels;
    std::vector<Ref<PayInArea>> areas;  // every area of the farm; an opened one is gone
    Ref<Text> levelText;
    Ref<Text> areasText;
    Ref<Image> areasBar;  // filled by the share of open areas

    static std::string LevelLine(int level);
    static std::string AreasLine(int open, int all);

    int openAreas() const;

    void Update() override;

private:
    int shownLevel_ = 0;
    int shownOpen_ = -1;
};
