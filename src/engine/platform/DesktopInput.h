// The keyboard's and gamepads' share of the platform events: navigation keys, the back key, and the window keys
// (full screen). Gamepads are SDL game controllers, opened as they are plugged in.
#pragma once
#include <functional>
#include <optional>

#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

class DesktopInput {
public:
    // The navigation key for a key press (SDL keycode and modifier bits), or none. Escape and the back key are
    // not navigation: they are the back key.
    static std::optional<NavKey> NavKeyFor(int keycode, int modifiers);
    // The same for a game controller button (SDL_GameControllerButton).
    static std::optional<NavKey> NavKeyForButton(int button);
    // Is this key press the full-screen switch (F11, Alt+Enter)?
    static bool IsFullscreenKey(int keycode, int modifiers);

    // Starts the game controller subsystem (once); false when the platform has none.
    static bool StartControllers();
    // Closes every opened controller.
    static void StopControllers();
    // Takes the event when it is a key, controller button or controller plug event; true when taken.
    // textInput: a text field has the keyboard (Enter, Space and the arrows then belong to it).
    static bool Handle(const SDL_Event& e, bool textInput, const std::function<void()>& toggleFullscreen);
};

}  // namespace engine
