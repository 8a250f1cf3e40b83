// A game in its window, offscreen: the shipped build list on an in-memory store with a
// sandbox the test configures, stepped with fixed frame times; presses, drags and keys arrive
// as the window's mouse, finger or keyboard events. Tests look at the drawn pixels. Without a GL
// context the test is skipped with the reason.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/BuildList.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "frontend/GameWindow.h"
#include "game/flow/SaveKeys.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "services/OutsideServicesSystem.h"
#include "services/ServicesSandbox.h"

class WindowFixture : public ::testing::Test {
public:
    static constexpr float FRAME = 1.0f / 32.0f;

protected:
    explicit WindowFixture(std::unique_ptr<SaveStore> store = nullptr) : world(store.release()) {
        Log::SetConsole(false);
    }

    // Opens the window; call after setting `config` and the store. Skips without GL.
    void Open(bool autopilot = false) {
        auto& services = Orvane::SDK::OutsideServicesSystem::Install(
            world, std::make_unique<Orvane::SDK::ServicesSandbox>(config));
        BuildList::Register(world.scenes());
        world.scenes().LoadScene(0);
        std::string problem;
        window = GameWindow::Open(world, services.sandbox().services(),
                                  {.offscreen = true, .screensAutopilot = autopilot}, problem);
        if (!window) GTEST_SKIP() << "No offscreen GL context here: " << problem;
    }

    // A returning player (farmer chosen, tour seen, so no tour holds the camera or the farmer)
    // with the window open on the farm. Without GL the test is skipped; call it as
    //     ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    //     if (!window) return;
    void OpenOnTheFarm() {
        world.store().SetInt(SaveKeys::CHARACTER, 0);
        world.store().SetString(SaveKeys::TUTORIAL, "Tutorial");
        Open(true);
        if (window) {
            ASSERT_TRUE(UntilScene(2));
        }
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) window->Frame(FRAME);
    }
    // Steps until `done` holds, at most `seconds` of frames; false when it never did.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME) {
            if (done()) return true;
            window->Frame(FRAME);
        }
        return done();
    }
    bool UntilScene(int index, float seconds = 15.0f) {
        return Until([&] { return world.scenes().activeSceneIndex() == index; }, seconds);
    }

    // The mouse, at a point of the 1080 x 1920 reference screen.
    void Mouse(Uint32 type, glm::vec2 reference) {
        glm::vec2 at = ScreenMap::Of(window->pixelSize()).ToPixels(reference);
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<int>(at.x);
            event.motion.y = static_cast<int>(at.y);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(at.x);
            event.button.y = static_cast<int>(at.y);
        }
        SDL_PushEvent(&event);
    }
    // A finger of a touch screen, at a point of the reference screen.
    void Finger(Uint32 type, SDL_FingerID finger, glm::vec2 reference) {
        glm::vec2 at = ScreenMap::Of(window->pixelSize()).ToPixels(reference);
        SDL_Event event{};
        event.type = type;
        event.tfinger.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = at.x / static_cast<float>(window->pixelSize().x);
        event.tfinger.y = at.y / static_cast<float>(window->pixelSize().y);
        SDL_PushEvent(&event);
    }
    // A key of the keyboard going down or up.
    static void Key(Uint32 type, SDL_Scancode key) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        SDL_PushEvent(&event);
    }
    void Click(glm::vec2 reference) {
        Mouse(SDL_MOUSEBUTTONDOWN, reference);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONUP, reference);
        Frames(1);
    }

    // The frame now; also written to $FARM_TEST_PNG_DIR/<name>.png when that is set, to look at.
    FramePixels Look(const std::string& name) {
        FramePixels frame = window->Capture();
        if (const char* folder = std::getenv("FARM_TEST_PNG_DIR"))
            window->SavePng(std::filesystem::path(folder) / (name + ".png"));
        return frame;
    }

public:
    // The pixel under a reference-screen point.
    static glm::u8vec4 At(const FramePixels& frame, glm::vec2 reference) {
        glm::vec2 p = ScreenMap::Of({frame.width, frame.height}).ToPixels(reference);
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The share of pixels in a reference rectangle for which `test` holds.
    static float Share(const FramePixels& frame, glm::vec2 from, glm::vec2 to,
                       const std::function<bool(glm::u8vec4)>& test) {
        ScreenMap map = ScreenMap::Of({frame.width, frame.height});
        glm::ivec2 a = map.ToPixels(from), b = map.ToPixels(to);
        int hits = 0, all = 0;
        for (int y = a.y; y < b.y; ++y)
            for (int x = a.x; x < b.x; ++x, ++all) hits += test(frame.At(x, y)) ? 1 : 0;
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    static bool Near(glm::u8vec4 pixel, glm::vec3 color, int slack = 40) {
        glm::ivec3 want = glm::ivec3(color * 255.0f + 0.5f);
        return std::abs(pixel.r - want.r) <= slack && std::abs(pixel.g - want.g) <= slack &&
               std::abs(pixel.b - want.b) <= slack;
    }

protected:
    Sdk::SandboxConfig config;
    World world;
    std::unique_ptr<GameWindow> window;
};
