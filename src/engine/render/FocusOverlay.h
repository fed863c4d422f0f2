// Outlines drawn over everything for one frame: where the keyboard or gamepad is (a focused button, the board's cursor).
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DrawList;

class FocusOverlay {
public:
    struct Outline {
        Rect screen;  // screen pixels, lower-left origin
        Color color;
        float thickness;  // screen pixels
    };
    // Asked again every frame by whoever owns the focus, so an outline never outlives its owner.
    static void Add(const Rect& screen, Color color, float thickness);
    static const std::vector<Outline>& Pending();
    // The renderer draws the outlines last and forgets them.
    static void DrawAndClear(DrawList& list);
};

}  // namespace engine
