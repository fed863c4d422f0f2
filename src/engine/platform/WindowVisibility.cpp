// Covered windows on X11: a second X connection listening for VisibilityNotify on the game's window.
#include "engine/platform/WindowVisibility.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "engine/core/Log.h"

#if defined(BRINDLE_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <poll.h>
#define BRINDLE_WATCH_X11 1
#endif

namespace engine {

#ifdef BRINDLE_WATCH_X11
namespace {
// Xlib's error handler is one for the whole process (SDL has its own in place); it is swapped only around the one
// request here that can fail, a window gone before it was watched, which must not end the game.
bool g_requestFailed = false;
int NoteFailure(Display*, XErrorEvent*) {
    g_requestFailed = true;
    return 0;
}
}  // namespace

WindowVisibility::~WindowVisibility() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

bool WindowVisibility::Watch(SDL_Window* window) {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
    display_ = sdlDisplay_ = nullptr;
    covered_ = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    Display* sdl = info.info.x11.display;
    const char* name = XDisplayString(sdl);
    Display* dpy = XOpenDisplay(name);
    if (!dpy) {
        Log::Warning(std::string("Window visibility -> cannot open display ") + (name ? name : "") +
                     ": a covered window keeps drawing");
        return false;
    }
    XSync(sdl, False);  // the window exists on the server before the other connection names it
    g_requestFailed = false;
    auto* previous = XSetErrorHandler(NoteFailure);
    XSelectInput(dpy, info.info.x11.window, VisibilityChangeMask);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    if (g_requestFailed) {
        Log::Warning("Window visibility -> the window cannot be watched: a covered window keeps drawing");
        XCloseDisplay(dpy);
        return false;
    }
    display_ = dpy;
    sdlDisplay_ = sdl;
    window_ = info.info.x11.window;
    return true;
}

bool WindowVisibility::Covered() {
    if (!display_) return false;
    auto* dpy = static_cast<Display*>(display_);
    // Only visibility events were asked for; the last one on the game's window says how it stands.
    while (XPending(dpy) > 0) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == VisibilityNotify && e.xvisibility.window == window_)
            covered_ = e.xvisibility.state == VisibilityFullyObscured;
    }
    return covered_;
}

void WindowVisibility::Wait(int milliseconds) {
    if (!display_) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
        return;
    }
    auto* dpy = static_cast<Display*>(display_);
    auto* sdl = static_cast<Display*>(sdlDisplay_);
    // Anything already read in (by either connection) or queued by SDL: no sleep at all.
    XFlush(sdl);
    if (XPending(dpy) > 0 || XEventsQueued(sdl, QueuedAlready) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return;
    pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {ConnectionNumber(sdl), POLLIN, 0}};
    poll(fds, 2, milliseconds < 0 ? 0 : milliseconds);  // a signal ends it early too, as it should
}

#else

WindowVisibility::~WindowVisibility() = default;
bool WindowVisibility::Watch(SDL_Window*) { return false; }
bool WindowVisibility::Covered() { return false; }
void WindowVisibility::Wait(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

#endif

}  // namespace engine
