// The desktop program: a resizable window (or a headless surface), SDL events into Input, the 60 fps frame loop,
// pause and resume on minimise, on being covered whole and on focus, quitting.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/FrameLog.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/WindowVisibility.h"
#include "engine/render/DrawList.h"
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
    bool restoreWindow = false;  // open the window where and as large as it was left (unless a size was asked for)
    Color backdrop{0, 0, 0, 1};  // around the 9:16 game in a wider window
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
    // Builds the frame and draws it only when it differs from the one on screen (window only).
    void RenderChanged();
    // Sleeps until the next frame is due by the pace the last frame set.
    void WaitForNextFrame(uint64_t frameStart);
    void SetPaused(bool paused);
    void UpdateScreenSize();
    // While the window is minimised, hidden or covered whole: waits for events instead of drawing; true when it did.
    bool WaitWhileHidden(int64_t frame);
    Vec2 ToScreen(float windowX, float windowY) const;
    int FingerFor(int64_t sdlFinger);

    AppConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    FrameLog frameLog_;
    // What the window shows: the fingerprints of the frame on screen, whether the screen must be drawn whatever
    // they say (first frame, exposed, resized), and what the last frame changed.
    DrawList::Fingerprint shown_{};
    bool redraw_ = true;
    bool drewLastFrame_ = true;
    FrameChange lastChange_ = FrameChange::Scene;
    std::vector<Rect> sceneryShown_;  // where the scenery of the frame on screen lies
    bool sdlUp_ = false;
    bool paused_ = false;
    int64_t hiddenSince_ = -1;  // the frame the window was hidden or covered after, -1 while it shows
    bool focusLost_ = false;    // the window lost the input focus and has not had it back (nor been shown) since
    WindowVisibility visibility_;
    bool mouseDown_ = false;
    int nextFinger_ = 1;
    struct FingerMap;
    std::unique_ptr<FingerMap> fingers_;
};

}  // namespace engine
