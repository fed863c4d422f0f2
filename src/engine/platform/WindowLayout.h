// Where the game sits in its window and where the window sits on the desktop: the 9:16 game area centred in a wider
// window (the rest is the game's backdrop), and the window's size, position and full-screen state kept between runs.
#pragma once
#include <optional>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // from the top-left corner, y down (as the window's pixels)
    bool operator==(const PixelRect&) const = default;
};

struct WindowPlacement {
    int x = 0, y = 0, w = 0, h = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

class WindowLayout {
public:
    // The game's phone shape, width over height.
    static constexpr double kAspect = 9.0 / 16.0;
    // The part of a window of output pixels the game draws in: all of it when it is 9:16 or taller, else the
    // widest 9:16 area centred across it.
    static PixelRect GameArea(int outputWidth, int outputHeight);

    // A stored placement made safe: a size the window can have, and a position that keeps the window's title bar
    // on one of the displays (desktop coordinates); none when it cannot be (the window is then centred).
    static std::optional<WindowPlacement> Checked(const WindowPlacement& stored, const std::vector<PixelRect>& displays);

    // The placement kept in the preferences, checked against the displays there are now; none on a first run.
    static std::optional<WindowPlacement> Load();
    // Follows the window's moves and resizes while it is neither full screen nor maximised (that is the size to
    // come back to), and keeps it with the full-screen state.
    static void Track(SDL_Window* window, const SDL_Event& e);
    static void Save(SDL_Window* window);
};

}  // namespace engine
