// The root of an interface tree, drawn over the world in canvas order; its size is the screen over the scale factor.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;

    // Canvas units per screen pixel inverse: screen pixels = canvas units × ScaleFactor().
    float ScaleFactor() const;
    // The canvas size in canvas units for the current screen.
    Vec2 Size() const;

    // Enabled root canvases on active objects, in the order they draw (sorting order, then creation).
    static std::vector<Canvas*> Sorted();
    static const std::vector<Canvas*>& All();
    void OnEnable() final;
    void OnDisable() final;
    uint64_t serial() const { return serial_; }
    Canvas();

private:
    uint64_t serial_;
};

}  // namespace engine
