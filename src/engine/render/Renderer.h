// Draws one frame: the camera's background, world renderers by draw order under the orthographic camera,
// then the canvases by their order.
#pragma once
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Renderer {
public:
    // Draws the active scenes into the device (does not present).
    static void RenderFrame(RenderDevice& device);
    // The same in two steps, so that a frame that would look like the last one need not be drawn: Build makes the
    // frame's draw list for a screen of that size, Draw clears the device and sends the list.
    static void Build(Vec2 screen, bool drawsPixels);
    static void Draw(RenderDevice& device);
    // Draws the built list only inside the areas (whole screen pixels); the device keeps the rest of its last frame.
    static void DrawWithin(RenderDevice& device, const std::vector<Rect>& areas);
    // The list of the last frame (counts for tests and benchmarks).
    static const DrawList& LastFrame();
};

}  // namespace engine
