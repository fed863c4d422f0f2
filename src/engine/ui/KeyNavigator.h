// Keyboard and gamepad focus over the interface: Tab, Shift+Tab and the arrows move between the buttons a tap could
// reach now, Submit presses the focused one. While nothing is focused, a default target (the board) may take the
// arrows and Submit for itself.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

class IKeyTarget {
public:
    virtual ~IKeyTarget() = default;
    // True while it wants the arrows and Submit (when no button has the focus).
    virtual bool WantsKeys() const = 0;
};

class KeyNavigator {
public:
    static Color ringColor;

    // The focused button's object, or null; cleared when it is gone, hidden or covered.
    static Object* Focused();
    static void Focus(Object* obj);
    static void ClearFocus();
    // The target that takes the keys while nothing is focused; null to remove. Its owner clears it when it goes.
    static void SetDefaultTarget(IKeyTarget* target);
    static IKeyTarget* DefaultTarget();
    // Does the default target take this frame's arrows and Submit?
    static bool DefaultTargetHasKeys();

    // The buttons a tap could press now (active, interactable, on screen and topmost at their centre), in reading
    // order: top row first, left to right.
    static std::vector<Object*> Reachable();
    // The nearest of `candidates` from `from` in a direction (screen axes, y up), or null.
    static Object* Nearest(const std::vector<Object*>& candidates, Vec2 from, Vec2 direction, const Object* skip);

    // Once a frame (the event system calls it): reads the navigation keys and draws the focus ring.
    static void Update();
};

}  // namespace engine
