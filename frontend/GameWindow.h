// The game's window: an SDL2 window with an OpenGL 3.3 core context, or WebGL2 in a browser
// (portrait 540 x 960 by default, resizable, high-DPI aware, vsync), in which one call of
// `Frame` is one frame (a browser makes one call per animation frame): the person's input,
// the world's step with the real frame time, the farm and its UI drawn, the frame shown. A
// notice stays on the screen while the saved state cannot be written. It puts the sound
// device and the gamepads (both from its second frame on), the haptics and the sandbox's
// screens in place of the headless ones while it lives.
// Offscreen (SDL's offscreen driver) it needs no display.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/render/FollowCamera.h"
#include "frontend/render/SceneRenderer.h"
#include "frontend/ui/SandboxScreens.h"
#include "frontend/ui/UiPainter.h"
#include "frontend/ui/UiRenderer.h"

class GameFont;
class WindowHaptics;
class World;
namespace Sdk {
class SandboxServices;
}

struct WindowOptions {
    glm::ivec2 size{540, 960};
    bool offscreen = false;  // SDL's offscreen driver: a GL context without a display
    // The sandbox's screens answer by themselves (a bot's run): see SandboxScreens.
    bool screensAutopilot = false;
};

// One frame's pixels, rows from the top, four bytes (RGBA) per pixel.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    glm::u8vec4 At(int x, int y) const;
};

class GameWindow {
public:
    // The notice shown while the saved state cannot be written: where, in what colour.
    static constexpr glm::vec2 SAVE_NOTICE_AT{540.0f, 240.0f};
    static constexpr glm::vec3 SAVE_NOTICE_COLOR{0.82f, 0.18f, 0.16f};

    // Opens the window on `world` and shows the screens of the world's outside services,
    // `sandbox` (both must outlive it); null with the reason in `error` when there is no
    // display or no usable GL context.
    static std::unique_ptr<GameWindow> Open(World& world, Sdk::SandboxServices& sandbox,
                                            const WindowOptions& options, std::string& error);
    // The same in two steps, so that the window can open while the world is made: the window
    // and its GL context (null with the reason in `error`), then Show once before the first
    // frame.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    void Show(World& world, Sdk::SandboxServices& sandbox);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One frame of `deltaTime` real seconds. False once the person closed the window (or the
    // process was asked to quit). Without `draw` the frame is played but neither drawn nor
    // shown (a screenshot's frames before its last ones).
    bool Frame(float deltaTime, bool draw = true);
    // Draws the world as it stands (without stepping it), for the step's draw phase and while
    // the game is paused.
    void Draw();

    // The frame as drawn now.
    FramePixels Capture();
    // Writes the frame as drawn now to a PNG file; false with a log line when the file cannot
    // be written whole (no such folder, no right to write, a full disk).
    bool SavePng(const std::filesystem::path& file);

    bool paused() const { return paused_; }
    void SetPaused(bool paused);
    SandboxScreens& screens() { return *screens_; }
    glm::ivec2 pixelSize() const { return pixels_; }
    const SceneRenderer& renderer() const { return *renderer_; }

private:
    GameWindow() = default;
    bool Init(const WindowOptions& options, std::string& error);
    void HandleEvent(const SDL_Event& event);
    void Point(glm::vec2 windowPoint);
    void Touch(const SDL_TouchFingerEvent& finger);
    void Steer();
    void OpenSound();
    void OpenGamepads();
    void DrawOverlays(ImDrawList& list, const ScreenMap& screen);

    World* world_ = nullptr;
    Sdk::SandboxServices* sandbox_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    glm::ivec2 pixels_{0};
    glm::vec2 pointer_{0.0f};  // reference-screen position
    bool pointerHeld_ = false;
    std::optional<SDL_FingerID> firstFinger_;  // the finger that is the pointer, while down
    std::map<SDL_FingerID, glm::vec2> otherFingersDown_;  // where each other finger went down
    std::set<SDL_Scancode> keysHeld_;  // the keys down now, from the window's events
    bool paused_ = false;
    bool open_ = true;
    float frameTime_ = 0.0f;
    long framesPlayed_ = 0;
    bool screensAutopilot_ = false;
    bool silentSound_ = false;  // offscreen: the sound plays to SDL's dummy driver

    std::unique_ptr<SceneRenderer> renderer_ = std::make_unique<SceneRenderer>();
    std::unique_ptr<UiRenderer> ui_ = std::make_unique<UiRenderer>();
    FollowCamera camera_;
    SceneCamera lastCamera_;
    std::unique_ptr<ImFontAtlas> atlas_;  // the font's, shared with Dear ImGui's context
    std::unique_ptr<GameFont> font_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<SandboxScreens> screens_;
    WindowHaptics* haptics_ = nullptr;  // owned by the world's haptics while the window lives
    class DrawHook* hook_ = nullptr;
};
