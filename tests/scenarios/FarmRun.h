// A whole game run for scenarios: the build list on the shipped farm layout, a saved-state
// store in a file of its own (so a run can be restarted on it), and the bot at the pointer.
#pragma once

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/BuildList.h"
#include "content/FarmSceneBuilder.h"
#include "content/bot/FarmBot.h"
#include "content/bot/FarmReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"

class FarmRun {
public:
    static constexpr float FRAME = 0.02f;

    // Starts the app on the store file, from the loading scene, with the farm built for a
    // window unless `looks` says nobody looks at it.
    explicit FarmRun(const std::filesystem::path& storeFile, Looks looks = Looks::Drawn) {
        Log::SetConsole(false);
        world = std::make_unique<World>(SaveStore::OpenFile(storeFile).release());
        BuildList::Register(world->scenes(), FarmLayout::Load(FarmLayout::DefaultFile()), looks);
        world->scenes().LoadScene(BuildList::LOADING);
    }
    ~FarmRun() { world->store().WaitDurable(); }

    // Plays `seconds` of game time; `watch` looks at the world after every frame.
    void Play(float seconds, const std::function<void()>& watch = {}) {
        const long frames = std::lround(seconds / FRAME);
        for (long i = 0; i < frames; ++i) {
            if (botPlays) bot.Act(*world);
            world->Step(FRAME);
            report.Watch(*world);
            if (watch) watch();
        }
    }
    // Plays until the condition holds or `seconds` have passed; true when it held.
    bool PlayUntil(const std::function<bool()>& condition, float seconds) {
        const long frames = std::lround(seconds / FRAME);
        for (long i = 0; i < frames; ++i) {
            if (condition()) return true;
            Play(FRAME);
        }
        return condition();
    }

    template <typename T>
    T& On(const char* name) const {
        GameObject* object = world->Find(name);
        if (!object) throw std::runtime_error(std::string("no object ") + name);
        return *object->GetComponent<T>();
    }
    bool InFarm() const { return world->scenes().activeSceneIndex() == BuildList::FARM; }

    std::unique_ptr<World> world;
    FarmBot bot;
    FarmReport report;
    bool botPlays = true;
};
