// Scales a canvas against a reference resolution, matching the screen's width, height or a mix (0 = width, 1 = height).
#pragma once
#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0..1
    float scaleFactor = 1;         // constant pixel size only

    float ScaleFor(Vec2 screen) const;
    // The game's rule: match the width on screens narrower than 9:16, else the height.
    static float MatchForScreen(Vec2 screen) { return screen.y > 0 && screen.x / screen.y < 9.f / 16.f ? 0.f : 1.f; }
};

}  // namespace engine
