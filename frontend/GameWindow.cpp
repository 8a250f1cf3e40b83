// [SECTION] index
// - opening: the window, its context and its stand-ins
// - one frame
// - input: events, the pointer and the joystick
// - drawing: the scene, the UI and the overlays
// - reading pixels: captures and PNG files
#include "frontend/GameWindow.h"

#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>
#ifndef __EMSCRIPTEN__
#include <future>
#endif

#include "engine/audio/Audio.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiPointerRouter.h"
#include "frontend/audio/internal/MixerAudioOutput.h"
#include "frontend/input/internal/WindowHaptics.h"
#include "frontend/render/Gl.h"
#include "frontend/ui/GameFont.h"
#include "frontend/ui/Paint.h"
#include "sdk/sandbox/SandboxServices.h"

// The world's draw phase calls the window while it lives; the world may outlive it.
class DrawHook final : public FrameSystem {
public:
    GameWindow* window = nullptr;
    void Run(World&) override {
        if (window) window->Draw();
    }
};

namespace {

constexpr float STICK_DEAD_ZONE = 0.2f;
// The view's distance changes by a tenth per wheel step; a pinch across the whole screen
// halves or doubles it.
constexpr float WHEEL_ZOOM = 1.1f;
constexpr float PINCH_ZOOM = 0.7f;
// A second finger that travels farther than this (in reference pixels) between going down and
// lifting was pinching or dragging, not tapping: it presses nothing where it lifts.
constexpr float TAP_SLOP = 40.0f;
constexpr float BASE_FONT_PIXELS = 64.0f;  // at the reference screen's scale

}  // namespace

// [SECTION] opening

glm::u8vec4 FramePixels::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

namespace {

// The UI's font and the atlas it lives in, made for a window of so many pixels.
struct UiFont {
    float pixels = 0.0f;
    std::unique_ptr<ImFontAtlas> atlas;
    std::unique_ptr<GameFont> font;
};

float FontPixelsFor(glm::ivec2 windowPixels) {
    return std::max(BASE_FONT_PIXELS * ScreenMap::Of(windowPixels).scale, 16.0f);
}

UiFont MakeFont(float pixels) {
    UiFont made{pixels, std::make_unique<ImFontAtlas>(), nullptr};
    made.font = GameFont::Load(*made.atlas, pixels);
    return made;
}

// The font is made while the window and its GL context open (it needs neither): on a thread
// natively; in a browser, which has none here, before them.
#ifdef __EMSCRIPTEN__
using FontInMaking = UiFont;
FontInMaking StartFont(float pixels) { return MakeFont(pixels); }
UiFont FinishFont(FontInMaking& making) { return std::move(making); }
#else
using FontInMaking = std::future<UiFont>;
FontInMaking StartFont(float pixels) { return std::async(std::launch::async, MakeFont, pixels); }
UiFont FinishFont(FontInMaking& making) { return making.get(); }
#endif

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(World& world, Sdk::SandboxServices& sandbox,
                                             const WindowOptions& options, std::string& error) {
    std::unique_ptr<GameWindow> window = Open(options, error);
    if (window) window->Show(world, sandbox);
    return window;
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<GameWindow> window(new GameWindow());
    if (!window->Init(options, error)) return nullptr;
    return window;
}

bool GameWindow::Init(const WindowOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Fingers arrive as themselves (the first one steers, others tap), not as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    FontInMaking font = StartFont(FontPixelsFor(options.size));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back to a driver that shows nothing; a person would wait
    // for a window that never comes.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display";
        return false;
    }
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow("Farm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.size.x, options.size.y, flags);
    if (!window_) {
        error = std::string("the window could not be made (") + SDL_GetError() + ")";
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 or WebGL2 context (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1);
    SDL_GL_GetDrawableSize(window_, &pixels_.x, &pixels_.y);
    if (!renderer_->Init(error) || !ui_->Init(error)) return false;

    UiFont made = FinishFont(font);
    // A screen of more pixels than the window's size (high density) asks a larger font.
    if (made.pixels != FontPixelsFor(pixels_)) made = MakeFont(FontPixelsFor(pixels_));
    atlas_ = std::move(made.atlas);
    font_ = std::move(made.font);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext(atlas_.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    painter_ = std::make_unique<UiPainter>(*font_);
    screensAutopilot_ = options.screensAutopilot;
    silentSound_ = options.offscreen;
    return true;
}

void GameWindow::Show(World& world, Sdk::SandboxServices& sandbox) {
    assert(!world_ && "a window shows one world");
    world_ = &world;
    sandbox_ = &sandbox;
    const double& clock = world.time().unscaledTime;
    screens_ = std::make_unique<SandboxScreens>(clock, &sandbox.social());
    sandbox.SetPerson(screens_.get());
    screens_->SetAutopilot(screensAutopilot_);
    auto haptics = std::make_unique<WindowHaptics>(clock);
    haptics_ = haptics.get();
    Haptics::Of(world).SetOutput(std::move(haptics));

    hook_ = world.GetSystem<DrawHook>();
    if (!hook_) hook_ = &world.AddSystem<DrawHook>(FramePhase::Draw);
    hook_->window = this;
}

GameWindow::~GameWindow() {
    if (hook_) {
        hook_->window = nullptr;
        // Hand the world back its headless outputs: they may not outlive the window's.
        sandbox_->SetPerson(nullptr);
        Haptics::Of(*world_).SetOutput(std::make_unique<HeadlessHaptics>());
        Audio::Of(*world_).SetOutput(std::make_unique<HeadlessAudioOutput>());
    }
    if (painter_) ImGui::DestroyContext();
    if (controller_) SDL_GameControllerClose(controller_);
    if (context_) {
        // Their GL objects go while the context is current.
        renderer_.reset();
        ui_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// [SECTION] one frame

bool GameWindow::Frame(float deltaTime, bool draw) {
    assert(world_ && "a window plays once it shows a world");
    if (++framesPlayed_ == 2) {
        OpenSound();
        OpenGamepads();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    screens_->Tick();
    Steer();
    frameTime_ = deltaTime;
    hook_->window = draw ? this : nullptr;  // the world's draw phase draws only when asked
    if (!paused_)
        world_->Step(deltaTime);
    else if (draw)
        Draw();
    hook_->window = this;
    if (draw) SDL_GL_SwapWindow(window_);
    return open_;
}

// The sound opens with the second frame, so that the first one shows without waiting for the
// mixer's library; the loading scene plays no sound before it.
void GameWindow::OpenSound() {
    if (auto sound = MixerAudioOutput::Open(silentSound_))
        Audio::Of(*world_).SetOutput(std::move(sound));
}

// The gamepads are looked for with the second frame too (about 2 ms): one already plugged in
// arrives then as a new one does.
void GameWindow::OpenGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("Gamepads cannot be used ({}); the keys and the pointer still play",
                     SDL_GetError());
}

void GameWindow::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Every component hears it; going out, the store has everything on disk when it returns.
    world_->SetApplicationPaused(paused);
}

// [SECTION] input

void GameWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SDL_GL_GetDrawableSize(window_, &pixels_.x, &pixels_.y);
            else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                SetPaused(true);
            break;
        case SDL_KEYDOWN:
            keysHeld_.insert(event.key.keysym.scancode);
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE) SetPaused(!paused_);
            if (event.key.keysym.sym == SDLK_F2) screens_->CoverGame();
            break;
        case SDL_KEYUP:
            keysHeld_.erase(event.key.keysym.scancode);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger's own events serve
            Point({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
                break;
            pointerHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
            Point({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            if (pointerHeld_ && screens_->covering()) screens_->Press(pointer_);
            break;
        case SDL_MOUSEWHEEL:
            // A step towards the screen brings the view closer, as a pinch outwards does.
            if (!paused_)
                Input::Of(*world_).Zoom(std::pow(WHEEL_ZOOM, -static_cast<float>(event.wheel.y)));
            break;
        case SDL_MULTIGESTURE:
            if (!paused_) Input::Of(*world_).Zoom(std::exp(-PINCH_ZOOM * event.mgesture.dDist));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Touch(event.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller_) {
                controller_ = SDL_GameControllerOpen(event.cdevice.which);
                haptics_->SetController(controller_);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ &&
                event.cdevice.which ==
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_))) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                haptics_->SetController(nullptr);
            }
            break;
        default:
            break;
    }
}

// A mouse or finger (SDL turns touches into the mouse) at a point of the window.
void GameWindow::Point(glm::vec2 windowPoint) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    glm::vec2 toPixels = glm::vec2(pixels_) / glm::max(glm::vec2(width, height), glm::vec2(1.0f));
    pointer_ = ScreenMap::Of(pixels_).ToReference(windowPoint * toPixels);
    // The sandbox's screens cover the game: the game sees the finger lifted meanwhile.
    Input::Of(*world_).SetPointer(pointerHeld_ && !screens_->covering() && !paused_, pointer_);
}

// The first finger down is the pointer (it steers the joystick or presses a button) until it
// lifts; a finger that goes down while it is held taps where it lifts, unless it travelled
// (a pinch).
void GameWindow::Touch(const SDL_TouchFingerEvent& finger) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const glm::vec2 at = glm::vec2(finger.x, finger.y) * glm::vec2(width, height);
    if (!firstFinger_ && finger.type == SDL_FINGERDOWN) firstFinger_ = finger.fingerId;
    if (firstFinger_ != finger.fingerId) {
        const glm::vec2 toPixels =
            glm::vec2(pixels_) / glm::max(glm::vec2(width, height), glm::vec2(1.0f));
        const glm::vec2 tap = ScreenMap::Of(pixels_).ToReference(at * toPixels);
        if (finger.type == SDL_FINGERDOWN) otherFingersDown_[finger.fingerId] = tap;
        if (finger.type != SDL_FINGERUP) return;
        const auto down = otherFingersDown_.find(finger.fingerId);
        const bool tapped =
            down != otherFingersDown_.end() && glm::distance(down->second, tap) <= TAP_SLOP;
        if (down != otherFingersDown_.end()) otherFingersDown_.erase(down);
        if (!tapped) return;
        if (screens_->covering())
            screens_->Press(tap);
        else if (!paused_)
            UiPointerRouter::Of(*world_).Tap(tap);
        return;
    }
    pointerHeld_ = finger.type != SDL_FINGERUP;
    if (!pointerHeld_) firstFinger_.reset();
    Point(at);
    if (finger.type == SDL_FINGERDOWN && screens_->covering()) screens_->Press(pointer_);
}

// WASD, the arrow keys and a gamepad's left stick steer the joystick as a finger would.
void GameWindow::Steer() {
    auto held = [this](SDL_Scancode letter, SDL_Scancode arrow) {
        return keysHeld_.contains(letter) || keysHeld_.contains(arrow);
    };
    glm::vec2 value{0.0f};
    if (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT)) value.x -= 1.0f;
    if (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) value.x += 1.0f;
    if (held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) value.y += 1.0f;
    if (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)) value.y -= 1.0f;
    if (controller_) {
        glm::vec2 stick{
            SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
            -SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f};
        if (glm::length(stick) > STICK_DEAD_ZONE) value += stick;
    }
    if (screens_->covering() || paused_) value = glm::vec2(0.0f);
    for (const Ref<Joystick>& joystick : UiPointerRouter::Of(*world_).joysticks())
        if (Joystick* stick = joystick.get()) stick->SetKeys(value);
}

// [SECTION] drawing

void GameWindow::Draw() {
    const float aspect = static_cast<float>(pixels_.x) / static_cast<float>(std::max(pixels_.y, 1));
    CameraBrain::Of(*world_).aspect = aspect;
    lastCamera_ = camera_.Follow(*world_, frameTime_, aspect);
    renderer_->Draw(*world_, lastCamera_, pixels_, paused_ ? 0.0f : frameTime_);

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(pixels_.x), static_cast<float>(pixels_.y));
    io.DeltaTime = std::max(frameTime_, 1e-4f);
    ui_->NewFrame(*font_);
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const ScreenMap screen = ScreenMap::Of(pixels_);
    painter_->Draw(*world_, list, screen, lastCamera_.projection * lastCamera_.view);
    DrawOverlays(list, screen);
    ImGui::Render();
    ui_->Draw(*ImGui::GetDrawData());
}

void GameWindow::DrawOverlays(ImDrawList& list, const ScreenMap& screen) {
    if (world_->store().SavesFailing()) {
        // Until a commit succeeds again the player should know that progress may be lost.
        const glm::vec2 at = screen.ToPixels(SAVE_NOTICE_AT);
        Paint::Panel(list, at, glm::vec2(920.0f, 96.0f) * screen.scale,
                     Paint::Color(glm::vec4(SAVE_NOTICE_COLOR, 1.0f)), 48.0f * screen.scale);
        Paint::Text(list, *font_, "Progress cannot be saved right now; retrying", at,
                    40.0f * screen.scale, IM_COL32(255, 255, 255, 255), 860.0f * screen.scale,
                    false);
    }
    screens_->Draw(list, *font_, screen);
    if (float pulse = haptics_->EdgePulse(); pulse > 0.0f) {
        // No motor to buzz: the screen's edge glows for a moment instead.
        float width = 18.0f * screen.scale * pulse + 2.0f;
        list.AddRect(ImVec2(0, 0), ImVec2(screen.size.x, screen.size.y),
                     IM_COL32(255, 236, 150, static_cast<int>(200 * pulse)), 0.0f, 0, width);
    }
    if (paused_) {
        list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.size.x, screen.size.y),
                           IM_COL32(20, 25, 40, 150));
        Paint::Text(list, *font_, "Paused", screen.ToPixels({540.0f, 900.0f}),
                    120.0f * screen.scale, IM_COL32(255, 255, 255, 255));
        Paint::Text(list, *font_, "Press Escape to play", screen.ToPixels({540.0f, 1040.0f}),
                    50.0f * screen.scale, IM_COL32(255, 255, 255, 220));
    }
}

// [SECTION] reading pixels

FramePixels GameWindow::Capture() {
    const float saved = frameTime_;
    frameTime_ = 0.0f;  // the same instant again: nothing moves
    Draw();
    frameTime_ = saved;
    FramePixels frame{pixels_.x, pixels_.y, {}};
    const auto width = static_cast<std::size_t>(frame.width);
    std::vector<unsigned char> rows(width * static_cast<std::size_t>(frame.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL counts rows from the bottom.
    frame.rgba.resize(rows.size());
    const std::size_t stride = width * 4;
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(rows.begin() +
                        static_cast<long>(stride * static_cast<std::size_t>(frame.height - 1 - y)),
                    stride,
                    frame.rgba.begin() + static_cast<long>(stride * static_cast<std::size_t>(y)));
    return frame;
}

bool GameWindow::SavePng(const std::filesystem::path& file) {
    FramePixels frame = Capture();
    // Encoded in memory and written through a stream whose every failure shows, so that a
    // full disk or a folder without the right to write is not taken for a picture.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    std::ofstream out;
    if (stbi_write_png_to_func(append, &png, frame.width, frame.height, 4, frame.rgba.data(),
                               frame.width * 4)) {
        out.open(file, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        out.close();
        if (out.good()) return true;
    }
    Log::Error("The screenshot could not be written to {}: {}", file.string(),
               std::strerror(errno));
    return false;
}
