// The SDL application loop.
#include "engine/platform/Application.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopInput.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Web.h"
#include "engine/platform/WindowLayout.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {
Application* g_app = nullptr;
// SDL turns SIGINT and SIGTERM into a quit event; a hang-up (the session ending) is turned into one here.
volatile std::sig_atomic_t g_hangUp = 0;
void OnHangUp(int) { g_hangUp = 1; }
}

struct Application::FingerMap {
    std::map<int64_t, int> ids;
};

Application::Application(AppConfig config) : config_(std::move(config)), fingers_(std::make_unique<FingerMap>()) {
    g_app = this;
}

Application::~Application() {
    World::Get().SetRenderHook(nullptr);
    World::Get().SetInputHook(nullptr);
    InputField::textInputHook = nullptr;
    World::Reset();
    Audio::Close();
    DesktopInput::StopControllers();
    if (RenderDevice::Current() == device_.get()) RenderDevice::SetCurrent(nullptr);
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlUp_) SDL_Quit();
    if (g_app == this) g_app = nullptr;
}

Application* Application::Current() { return g_app; }

bool Application::Init(std::string& error) {
    config_.width = std::max(1, config_.width);
    config_.height = std::max(1, config_.height);
    if (config_.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::signal(SIGHUP, OnHangUp);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the display (") + SDL_GetError() +
                "). No display is available: run with --headless, or under xvfb-run.";
        return false;
    }
    sdlUp_ = true;
    DesktopInput::StartControllers();
    if (!config_.headless) {
        // Without a display SDL may settle on a driver that shows nothing; say so rather than run blind.
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string d = driver ? driver : "";
        if (d.empty() || d == "dummy" || d == "offscreen" || d == "evdev") {
            error = "no display is available (video driver '" + d + "'): run with --headless, or under xvfb-run.";
            return false;
        }
    }
    if (config_.headless) {
        device_ = SdlRenderDevice::CreateSoftware(config_.width, config_.height, &error);
        if (!device_) {
            error = "cannot make the software renderer: " + error;
            return false;
        }
    } else {
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (const auto kept = config_.restoreWindow ? WindowLayout::Load() : std::nullopt) {
            x = kept->x;
            y = kept->y;
            config_.width = kept->w;
            config_.height = kept->h;
            if (kept->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window_ = SDL_CreateWindow(config_.title.c_str(), x, y, config_.width, config_.height, flags);
        if (!window_) {
            error = std::string("cannot open a window (") + SDL_GetError() +
                    "). No display is available: run with --headless, or under xvfb-run.";
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 180, 180);
        std::string why;
        renderer_ = CreateWindowRenderer(window_, config_.renderer, why);
        if (!renderer_) {
            error = std::string("cannot make a renderer: ") + SDL_GetError();
            return false;
        }
        Log::Info("Renderer -> " + why);
        visibility_.Watch(window_);
        device_ = std::make_unique<SdlRenderDevice>(renderer_);
    }
    if (!config_.frameLog.empty() && !frameLog_.Open(config_.frameLog, error)) return false;
    RenderDevice::SetCurrent(device_.get());
    UpdateScreenSize();
    if (config_.headless) Audio::Open(Audio::Backend::Null);
    else Audio::OpenInBackground();
    if (config_.fixedStep) Time::UseFixedStep(1.0 / 60.0);
    Time::SetTargetFrameRate(60);
    InputField::textInputHook = [](bool on) {
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    };
    SDL_StopTextInput();
    World::Get().SetInputHook([this] { PumpEvents(); });
    // Headless runs draw every frame (tests and benchmarks count on it); a window draws only what changed.
    if (config_.headless) World::Get().SetRenderHook([this] { Renderer::RenderFrame(*device_); });
    else World::Get().SetRenderHook([this] { RenderChanged(); });
    return true;
}

Vec2 Application::ScreenSize() const { return device_ ? device_->Size() : Vec2{}; }

void Application::UpdateScreenSize() {
    if (!device_) return;
    if (window_ && renderer_) {
        // A window wider than the phone shape shows the game in its middle over the backdrop.
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const PixelRect a = WindowLayout::GameArea(ow, oh);
        device_->SetDrawArea(a.x, a.y, a.w < ow ? a.w : 0, a.h, config_.backdrop);
    }
    Vec2 s = device_->Size();
    Camera::screenSize = s;
    Device::SetScreenSize(s);
}

Vec2 Application::ToScreen(float wx, float wy) const {
    // Window coordinates (y down) to renderer pixels (they differ on high-density displays), then to the game's
    // area (y up from its lower-left corner).
    int ww = 1, wh = 1, ow = 0, oh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Vec2 s = ScreenSize();
    if (ow <= 0 || oh <= 0) {
        ow = static_cast<int>(s.x);
        oh = static_cast<int>(s.y);
    }
    const float kx = ww > 0 ? static_cast<float>(ow) / ww : 1.f, ky = wh > 0 ? static_cast<float>(oh) / wh : 1.f;
    const PixelRect a = WindowLayout::GameArea(ow, oh);
    return {wx * kx - static_cast<float>(a.x), s.y - (wy * ky - static_cast<float>(a.y))};
}

int Application::FingerFor(int64_t id) {
    auto it = fingers_->ids.find(id);
    if (it != fingers_->ids.end()) return it->second;
    int f = nextFinger_++;
    fingers_->ids[id] = f;
    return f;
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Audio::SetPaused(paused);
    World::Get().SendApplicationPause(paused);
}

void Application::PumpEvents() {
    if (g_hangUp) World::Get().RequestQuit();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: World::Get().RequestQuit(); break;
            case SDL_WINDOWEVENT:
                WindowLayout::Track(window_, e);
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focusLost_ = true;
                        SetPaused(true);
                        break;
                    // While nothing of the window shows (it may be shown again but still covered) the game stays
                    // paused; WaitWhileHidden resumes it when drawing starts again.
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        redraw_ = true;
                        focusLost_ = false;
                        if (hiddenSince_ < 0) SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focusLost_ = false;
                        if (hiddenSince_ < 0) SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreenSize();
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    // A press on the backdrop beside the game touches nothing.
                    const Vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    if (p.x < 0 || p.x > ScreenSize().x) break;
                    mouseDown_ = true;
                    Input::FingerDown(0, p);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::FingerMove(0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    Input::FingerUp(0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 0, wh = 0;
                if (window_) SDL_GetWindowSize(window_, &ww, &wh);
                Vec2 p = ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                if (!window_) p = {e.tfinger.x * ScreenSize().x, ScreenSize().y - e.tfinger.y * ScreenSize().y};
                int f = FingerFor(static_cast<int64_t>(e.tfinger.fingerId));
                if (e.type == SDL_FINGERDOWN) Input::FingerDown(f, p);
                else if (e.type == SDL_FINGERMOTION) Input::FingerMove(f, p);
                else {
                    Input::FingerUp(f, p);
                    fingers_->ids.erase(static_cast<int64_t>(e.tfinger.fingerId));
                }
                break;
            }
            case SDL_KEYDOWN:
                if (DesktopInput::Handle(e, SDL_IsTextInputActive(), [this] { ToggleFullscreen(); })) break;
                if (SDL_IsTextInputActive()) {
                    if (e.key.keysym.sym == SDLK_BACKSPACE) Input::Text("\b");
                    else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::Text("\n");
                }
                break;
            case SDL_TEXTINPUT: Input::Text(e.text.text); break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    const float notches = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                    Input::Wheel(ToScreen(static_cast<float>(mx), static_cast<float>(my)), notches);
                }
                break;
            default: DesktopInput::Handle(e, false, nullptr); break;
        }
    }
}

void Application::ToggleFullscreen() {
    if (!window_) return;
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    WindowLayout::Save(window_);
}

bool Application::WaitWhileHidden(int64_t frame) {
    const bool hidden = window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    // Covered whole by other windows counts as hidden (X11 without a compositor: see WindowVisibility).
    const bool covered = window_ && !hidden && visibility_.Covered();
    if (!hidden && !covered) {
        if (hiddenSince_ >= 0) {
            hiddenSince_ = -1;
            redraw_ = true;
            SetPaused(focusLost_);  // the game goes on, unless it lost the focus meanwhile
            Log::Info("Window shown -> drawing again from frame " + std::to_string(frame));
        }
        return false;
    }
    // Nothing on the screen: no frame is drawn and the loop sleeps on the event queue until the window comes back.
    if (hiddenSince_ < 0) {
        hiddenSince_ = frame;
        SetPaused(true);
        Log::Info(std::string(covered ? "Window covered" : "Window hidden") + " -> no frames after frame " +
                  std::to_string(frame));
    }
    // Covered, the window's visibility comes on another connection than SDL's events: the wait wakes for both.
    if (covered) visibility_.Wait(500);
    else SDL_WaitEventTimeout(nullptr, 500);
    PumpEvents();
    return true;
}

void Application::RenderChanged() {
    Renderer::Build(device_->Size(), device_->DrawsPixels());
    const DrawList::Fingerprint now = Renderer::LastFrame().Fingerprints();
    lastChange_ = redraw_ || now.scene != shown_.scene ? FrameChange::Scene
                  : now.all != shown_.all              ? FrameChange::Ambient
                                                       : FrameChange::None;
    drewLastFrame_ = lastChange_ != FrameChange::None;
    if (!drewLastFrame_) return;
    std::vector<Rect> scenery;
    Renderer::LastFrame().AmbientBounds(scenery);
    // Only scenery moved: on a software renderer, redraw just around where it was and where it is now, when
    // that is a small part of the screen (snow is a hundred flakes of a few pixels).
    bool partial = false;
    if (lastChange_ == FrameChange::Ambient && device_->software()) {
        std::vector<Rect> moved = sceneryShown_;
        moved.insert(moved.end(), scenery.begin(), scenery.end());
        const Vec2 size = device_->Size();
        const std::vector<Rect> areas = MergeDamage(moved, size);
        if (TotalArea(areas) < 0.4f * size.x * size.y) {
            Renderer::DrawWithin(*device_, areas);
            partial = true;
        }
    }
    if (!partial) Renderer::Draw(*device_);
    sceneryShown_ = std::move(scenery);
    shown_ = now;
    redraw_ = false;
}

void Application::WaitForNextFrame(uint64_t start) {
    auto spent = [start] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
    };
    const int fullRate = std::max(1, Time::targetFrameRate());
    const bool busy = Input::touchCount() > 0 || Tweens::Count() > 0 || Web::Pending() > 0;
    const FramePace pace = config_.headless
                               ? FramePace{1.0 / fullRate, false}
                               : FramePacer::Next(lastChange_, busy, World::Get().SecondsToNextTimedRoutine(), fullRate);
    double left = pace.seconds - spent();
    if (pace.wakeOnInput && left > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000));
        // Woken early by input: still no sooner than a full-rate frame, so a stream of mouse motion cannot
        // drive the loop faster than the screen.
        left = 1.0 / fullRate - spent();
    }
    if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
}

int Application::Run() {
    int64_t frame = 0;
    const bool unthrottled = config_.headless && config_.fixedStep;
    while (!World::Get().QuitRequested()) {
        if (WaitWhileHidden(frame)) continue;
        uint64_t start = SDL_GetPerformanceCounter();
        // The last frame is always drawn, so that its screenshot is of what the player would see.
        if (config_.frames >= 0 && frame + 1 >= config_.frames) redraw_ = true;
        World::Get().Frame();
        frame++;
        bool last = World::Get().QuitRequested() || (config_.frames >= 0 && frame >= config_.frames);
        if (last && !config_.screenshot.empty()) {
            std::string err;
            // The whole window as the player sees it, backdrop included.
            if (device_->HasDrawArea()) device_->SetDrawArea(0, 0, 0, 0, config_.backdrop);
            const bool saved = Screenshot::SavePng(config_.screenshot, &err);
            UpdateScreenSize();
            if (saved) Log::Info("Screenshot saved -> " + config_.screenshot);
            else Log::Error("Screenshot failed -> " + err);
        }
        if (drewLastFrame_ || config_.headless) device_->Present();
        frameLog_.Frame(frame, drewLastFrame_ || config_.headless);
        if (last) break;
        if (!unthrottled) WaitForNextFrame(start);
    }
    // However the game ends (window closed, exit question, signal), it goes through the pause path first, as on
    // going to the background: the saves that wait are written and the reminders scheduled.
    paused_ = false;
    SetPaused(true);
    WindowLayout::Save(window_);
    return 0;
}

}  // namespace engine
