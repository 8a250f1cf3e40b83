/*
 * Polls the level counter and the area list each frame and compares them with the numbers last
 * shown, so text and bar are rewritten only on a change.
 */
#include "game/flow/FarmProgress.h"

#include "engine/text/NumberText.h"
#include "game/expansion/PayInArea.h"
#include "game/flow/LevelManager.h"

std::string FarmProgress::LevelLine(int level) { return "Level " + NumberText::FormatInt(level); }

std::string FarmProgress::AreasLine(int open, int all) {
    return NumberText::FormatInt(open) + " of " + NumberText::FormatInt(all) + " areas open";
}

int FarmProgress::openAreas() const {
    int open = 0;
    // An area is removed once it opens; until the end of that frame it says so itself.
    for (const Ref<PayInArea>& area : areas)
        if (!area || area->opened()) ++open;
    return open;
}

void FarmProgress::Update() {
    if (const LevelManager* counter = levels.get(); counter && counter->level() != shownLevel_) {
        shownLevel_ = counter->level();
        if (Text* text = levelText.get()) text->text = LevelLine(shownLevel_);
    }
    const int open = openAreas();
    // The shown count starts at -1, so the first frame writes the line even with 0 areas open.
    if (open == shownOpen_) return;
    shownOpen_ = open;
    // With 4 of 14 areas open the bar fills to about 0.29; an empty list gives 0 instead of
    // dividing by zero.
    const int all = static_cast<int>(areas.size());
    if (Text* text = areasText.get()) text->text = AreasLine(open, all);
    if (Image* bar = areasBar.get())
        bar->fillAmount = all > 0 ? static_cast<float>(open) / static_cast<float>(all) : 0.0f;
}
