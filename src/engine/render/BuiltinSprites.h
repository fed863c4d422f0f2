// Sprites made in code, shared: a white square, a soft round dot, a rounded panel with slicing borders.
#pragma once
#include <memory>

#include "engine/render/Sprite.h"

namespace engine {

class BuiltinSprites {
public:
    static std::shared_ptr<Sprite> White();
    // A round dot with a soft edge (particles, markers).
    static std::shared_ptr<Sprite> Dot();
    // A circle with a crisp edge.
    static std::shared_ptr<Sprite> Circle();
    // A rounded rectangle with borders of the radius, for sliced panels and buttons.
    static std::shared_ptr<Sprite> RoundedRect(int radius = 24);
};

}  // namespace engine
