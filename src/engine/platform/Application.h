// The desktop program: a resizable window (or a headless surface), SDL events into Input, the 60 fps frame loop,
// pause and resume on minimise and focus, quitting.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/FrameLog.h"
#include "engine/platform/WindowRenderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlRenderDevice;

struct AppConfig {
    std::string title = "Brindle Puzzle";
    bool headless = false;   // SDL's dummy video and audio drivers, a software surface, silent sound
    int width = 540, height = 960;
    bool fixedStep = false;  // 1/60 s per frame; headless it also runs as fast as it can
    int64_t frames = -1;     // quit after this many frames (-1: run until quit)
    std::string screenshot;  // the last frame is saved here before quitting
    RendererChoice renderer = RendererChoice::Auto;
    std::string frameLog;    // when set, the time of every presented frame is written here
};

class Application {
public:
    explicit Application(AppConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // SDL, the window and renderer, sound. False with a message for the player when it cannot start.
    bool Init(std::string& error);
    // Runs frames until a quit; returns the exit code.
    int Run();
    static Application* Current();

    const AppConfig& config() const { return config_; }
    Vec2 ScreenSize() const;
    bool paused() const { return paused_; }
    // F11 and Alt+Enter: between the window and the whole screen.
    void ToggleFullscreen();

private:
    void PumpEvents();
    void SetPaused(bool paused);
    void UpdateScreenSize();
    Vec2 ToScreen(float windowX, float windowY) const;
    int FingerFor(int64_t sdlFinger);

    AppConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    FrameLog frameLog_;
    bool sdlUp_ = false;
    bool paused_ = false;
    bool mouseDown_ = false;
    int nextFinger_ = 1;
    struct FingerMap;
    std::unique_ptr<FingerMap> fingers_;
};

}  // namespace engine
