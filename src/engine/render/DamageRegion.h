// The parts of the screen a frame must redraw, from the bounds of what moved: whole pixels, a little margin for
// anti-aliased edges, neighbours merged so that a few rectangles cover many small ones.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Rectangles covering every given one (grown by a pixel, snapped to whole pixels, inside the screen), merged
// where a union costs little more area than its parts.
std::vector<Rect> MergeDamage(const std::vector<Rect>& moved, Vec2 screen);
float TotalArea(const std::vector<Rect>& rects);

}  // namespace engine
