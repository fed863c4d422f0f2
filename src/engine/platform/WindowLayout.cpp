// The game area inside the window and the window's remembered placement (preferences "window.*").
#include "engine/platform/WindowLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Prefs.h"

namespace engine {
namespace {
// The window's last size and position as a window (not full screen, not maximised).
struct Normal {
    bool known = false;
    int x = 0, y = 0, w = 0, h = 0;
};
Normal& Last() {
    static Normal n;
    return n;
}

constexpr int kMinSize = 180, kMaxSize = 16384;
// A window counts as on a display when this much of its top strip (the title bar) is on it.
constexpr int kGrip = 48;

void Remember(SDL_Window* window) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    Normal& n = Last();
    SDL_GetWindowPosition(window, &n.x, &n.y);
    SDL_GetWindowSize(window, &n.w, &n.h);
    n.known = n.w > 0 && n.h > 0;
}
}  // namespace

PixelRect WindowLayout::GameArea(int ow, int oh) {
    if (ow <= 0 || oh <= 0) return {0, 0, std::max(ow, 0), std::max(oh, 0)};
    const int w = static_cast<int>(std::lround(oh * kAspect));
    if (w >= ow) return {0, 0, ow, oh};
    return {(ow - w) / 2, 0, w, oh};
}

std::optional<WindowPlacement> WindowLayout::Checked(const WindowPlacement& p, const std::vector<PixelRect>& displays) {
    if (p.w < kMinSize || p.h < kMinSize || p.w > kMaxSize || p.h > kMaxSize) return std::nullopt;
    for (const PixelRect& d : displays) {
        // The window may be larger than a display that has shrunk since: fit it, then keep its top strip on it.
        WindowPlacement fit = p;
        fit.w = std::min(p.w, d.w);
        fit.h = std::min(p.h, d.h);
        const int left = std::max(fit.x, d.x), right = std::min(fit.x + fit.w, d.x + d.w);
        const bool topOn = fit.y >= d.y && fit.y + kGrip <= d.y + d.h;
        if (topOn && right - left >= kGrip && fit.w >= kMinSize && fit.h >= kMinSize) return fit;
    }
    return std::nullopt;
}

std::optional<WindowPlacement> WindowLayout::Load() {
    if (!Prefs::HasKey("window.w") || !Prefs::HasKey("window.h")) return std::nullopt;
    WindowPlacement p;
    p.x = Prefs::GetInt("window.x");
    p.y = Prefs::GetInt("window.y");
    p.w = Prefs::GetInt("window.w");
    p.h = Prefs::GetInt("window.h");
    p.fullscreen = Prefs::GetInt("window.fullscreen") == 1;
    std::vector<PixelRect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return Checked(p, displays);
}

void WindowLayout::Track(SDL_Window* window, const SDL_Event& e) {
    if (!window || e.type != SDL_WINDOWEVENT) return;
    if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        e.window.event == SDL_WINDOWEVENT_RESTORED)
        Remember(window);
}

void WindowLayout::Save(SDL_Window* window) {
    if (!window) return;
    Remember(window);
    const Normal& n = Last();
    if (!n.known) return;
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    if (Prefs::GetInt("window.x", INT32_MIN) == n.x && Prefs::GetInt("window.y", INT32_MIN) == n.y &&
        Prefs::GetInt("window.w") == n.w && Prefs::GetInt("window.h") == n.h &&
        Prefs::GetInt("window.fullscreen", -1) == (full ? 1 : 0))
        return;
    Prefs::SetInt("window.x", n.x);
    Prefs::SetInt("window.y", n.y);
    Prefs::SetInt("window.w", n.w);
    Prefs::SetInt("window.h", n.h);
    Prefs::SetInt("window.fullscreen", full ? 1 : 0);
}

}  // namespace engine
