// The focus outlines: four bars around each rectangle, drawn after the interface.
#include "engine/render/FocusOverlay.h"

#include "engine/render/DrawList.h"

namespace engine {
namespace {
// Collects outlines in one list shared by the whole program and turns each into four untextured
// quads when the frame is built. Outlines must be added before the draw call, which empties the
// list afterwards. Rectangles or thicknesses of zero or less are dropped on entry.
std::vector<FocusOverlay::Outline>& List() {
    static std::vector<FocusOverlay::Outline> l;
    return l;
}

void Bar(DrawList& list, float x, float y, float w, float h, Color c) {
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.Quad(nullptr, corners, uvs, c);
}
}  // namespace

void FocusOverlay::Add(const Rect& screen, Color color, float thickness) {
    if (screen.width <= 0 || screen.height <= 0 || thickness <= 0) return;
    List().push_back({screen, color, thickness});
}

const std::vector<FocusOverlay::Outline>& FocusOverlay::Pending() { return List(); }

void FocusOverlay::DrawAndClear(DrawList& list) {
    for (const Outline& o : List()) {
        const Rect& r = o.screen;
        const float t = o.thickness;
        // The horizontal bars take the corners and the vertical ones stop short of them, so a
        // translucent colour does not double up. With x 10, width 100 and thickness 2, this bar
        // runs from 8 to 112.
        Bar(list, r.x - t, r.y - t, r.width + 2 * t, t, o.color);      // bottom
        Bar(list, r.x - t, r.yMax(), r.width + 2 * t, t, o.color);     // top
        Bar(list, r.x - t, r.y, t, r.height, o.color);                 // left
        Bar(list, r.xMax(), r.y, t, r.height, o.color);                // right
    }
    List().clear();
}

}  // namespace engine
