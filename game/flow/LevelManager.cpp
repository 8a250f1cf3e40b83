/*
 * Counts levels in `fakeLevel` and reports each start and completion to the event services. Start
 * restores the saved number and reports that level as started; completing it sends the report,
 * raises and saves the number and starts the next, so a new run reports the unfinished level
 * again.
 */
#include "game/flow/LevelManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/text/NumberText.h"
#include "game/flow/SaveKeys.h"
#include "services/AdjustLtvCollector.h"
#include "services/OrvaneSDKEventsManager.h"

std::string LevelManager::LevelName(int level) { return "Level_" + NumberText::FormatInt(level); }

void LevelManager::Start() {
    SaveStore& store = world().store();
    if (store.HasKey(SaveKeys::FAKE_LEVEL)) fakeLevel = store.GetInt(SaveKeys::FAKE_LEVEL);
    StartAgain();
}

void LevelManager::CompletedLevel() {
    SendLevelCompleteEvent();
    // Raised only after the completion report, which reads it: with 3 in progress, Level_3 is
    // reported complete, 4 is saved and Level_4 starts.
    ++fakeLevel;
    world().store().SetInt(SaveKeys::FAKE_LEVEL, fakeLevel);
    StartAgain();
}

void LevelManager::SendLevelCompleteEvent() {
    const std::string number = NumberText::FormatInt(fakeLevel);
    const std::string name = LevelName(fakeLevel);
    // Without the collector the level still gets its plain completion report, so that no
    // level goes unreported.
    AdjustLtvCollector* collector = AdjustLtvCollector::Instance();
    if (!collector) {
        Log::Warning("No lifetime-value collector: {} is reported without its value report", name);
    } else if (collector->SendLtvEvent(number, name)) {
        return;
    }
    Orvane::SDK::OrvaneSDKEventsManager::Instance().SendLevelCompleteEvents(name);
}

void LevelManager::StartAgain() {
    Orvane::SDK::OrvaneSDKEventsManager::Instance().SendLevelStartEvents(LevelName(fakeLevel));
}
