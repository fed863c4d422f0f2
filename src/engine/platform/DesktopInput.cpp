// Keys and gamepad buttons into the engine's input: the same navigation and back key from either.
#include "engine/platform/DesktopInput.h"

#include <SDL.h>

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Turns SDL key presses, controller buttons and controller plug events into calls on Input, and
// keeps the open controllers in one map keyed by joystick instance id. Handle is the way in for
// events: it tries the full-screen switch, then the back key, then navigation, and its result
// tells the caller whether the event was taken. Controllers reach the map only through plug
// events, so StartControllers has to succeed before buttons can arrive.
std::map<SDL_JoystickID, SDL_GameController*>& Controllers() {
    static std::map<SDL_JoystickID, SDL_GameController*> c;
    return c;
}

void Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning(std::string("Gamepad -> cannot open: ") + SDL_GetError());
        return;
    }
    // The device index shifts as devices come and go, while the instance id stays with the
    // controller until it is unplugged and is what the removal event carries.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (Controllers().count(id)) {
        // SDL counts opens and returns the same pointer for a controller already open, so this
        // undoes only the extra open and the stored pointer stays good.
        SDL_GameControllerClose(gc);
        return;
    }
    Controllers()[id] = gc;
    const char* name = SDL_GameControllerName(gc);
    Log::Info(std::string("Gamepad connected -> ") + (name ? name : "unnamed"));
}

void Close(SDL_JoystickID id) {
    auto it = Controllers().find(id);
    if (it == Controllers().end()) return;
    SDL_GameControllerClose(it->second);
    Controllers().erase(it);
    Log::Info("Gamepad disconnected");
}
}  // namespace

std::optional<NavKey> DesktopInput::NavKeyFor(int key, int mods) {
    switch (key) {
        case SDLK_UP: return NavKey::Up;
        case SDLK_DOWN: return NavKey::Down;
        case SDLK_LEFT: return NavKey::Left;
        case SDLK_RIGHT: return NavKey::Right;
        case SDLK_TAB: return (mods & KMOD_SHIFT) ? NavKey::Previous : NavKey::Next;
        case SDLK_SPACE: return NavKey::Submit;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Alt+Enter is the full-screen switch.
            if (mods & KMOD_ALT) return std::nullopt;
            return NavKey::Submit;
        default: return std::nullopt;
    }
}

std::optional<NavKey> DesktopInput::NavKeyForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return NavKey::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return NavKey::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return NavKey::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return NavKey::Right;
        case SDL_CONTROLLER_BUTTON_A: return NavKey::Submit;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return NavKey::Next;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return NavKey::Previous;
        default: return std::nullopt;
    }
}

bool DesktopInput::IsFullscreenKey(int key, int mods) {
    return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT));
}

bool DesktopInput::StartControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Gamepad -> no game controller support: ") + SDL_GetError());
        return false;
    }
    // Controllers plugged in before the start come as device-added events too.
    return true;
}

void DesktopInput::StopControllers() {
    // Must run while the controller subsystem is still up: SDL frees open controllers when it
    // quits, and these pointers would then dangle.
    for (auto& [id, gc] : Controllers()) SDL_GameControllerClose(gc);
    Controllers().clear();
}

bool DesktopInput::Handle(const SDL_Event& e, bool textInput, const std::function<void()>& toggleFullscreen) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            const int key = e.key.keysym.sym, mods = e.key.keysym.mod;
            // Tested before textInput, so F11 and Alt+Enter still work while a text field has the
            // keyboard; a held key is taken but toggles only once.
            if (IsFullscreenKey(key, mods)) {
                if (!e.key.repeat && toggleFullscreen) toggleFullscreen();
                return true;
            }
            // Also ahead of textInput, so Escape reaches Input while the player is typing.
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                if (!e.key.repeat) Input::BackKey();
                return true;
            }
            if (textInput) return false;
            // Held arrows repeat, so the cursor runs along a row; Tab and Submit count once a press.
            const std::optional<NavKey> nav = NavKeyFor(key, mods);
            if (!nav) return false;
            const bool arrow = *nav == NavKey::Up || *nav == NavKey::Down || *nav == NavKey::Left || *nav == NavKey::Right;
            // A repeated Tab or Submit sends nothing but is still reported as taken, so the caller
            // does not handle it a second time.
            if (!e.key.repeat || arrow) Input::Nav(*nav);
            return true;
        }
        // For an added controller this is a device index; for a removed one, below, it is the
        // instance id.
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN: {
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                Input::BackKey();
                return true;
            }
            // Buttons without a navigation key are taken too, and textInput does not hold
            // controller buttons back.
            if (const std::optional<NavKey> nav = NavKeyForButton(e.cbutton.button)) Input::Nav(*nav);
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
