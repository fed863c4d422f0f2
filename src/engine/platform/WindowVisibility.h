// Whether the game's window is covered whole by other windows, so that the loop can draw nothing then, as for a
// hidden window. SDL tells of minimising and hiding but not of being covered; on X11 the server says it with
// VisibilityNotify events (unobscured, partially or fully obscured). Event masks belong to each X client, so this
// opens its own connection to the display SDL uses and asks for those events on the game's window there, leaving
// SDL's own connection and masks alone.
//
// Elsewhere (built without X11, Wayland or another SDL video driver) the window always counts as visible. Under a
// compositing window manager windows are drawn off-screen and the server reports them unobscured whatever covers
// them: the window then simply keeps drawing, as it did before this existed.
#pragma once

struct SDL_Window;

namespace engine {

class WindowVisibility {
public:
    WindowVisibility() = default;
    ~WindowVisibility();
    WindowVisibility(const WindowVisibility&) = delete;
    WindowVisibility& operator=(const WindowVisibility&) = delete;

    // Starts watching this window (after its renderer is made: a renderer may make the window anew). False when
    // nothing can be watched here; the window then always counts as visible.
    bool Watch(SDL_Window* window);
    bool watching() const { return display_ != nullptr; }
    // Reads the visibility events that have come, without blocking; true while no part of the window shows. Until
    // the server has told anything (it tells on every change, and when the window is mapped) it counts as visible.
    bool Covered();
    // Sleeps until the window's visibility may have changed or SDL's display has something to read, at most
    // this long (SDL's other event sources are then read at the latest when it ends).
    void Wait(int milliseconds);

private:
    void* display_ = nullptr;     // this watcher's own X connection
    [[maybe_unused]] void* sdlDisplay_ = nullptr;  // SDL's, only to wake when it has events
    [[maybe_unused]] unsigned long window_ = 0;
    bool covered_ = false;
};

}  // namespace engine
