// A two-point line of the board (grid line or piece border) and the grid line's entrance slide.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class LineRenderer;
}

class LineCtrl : public engine::Component {
public:
    engine::LineRenderer* lineRenderer = nullptr;
    bool isHorizontal = false;
    // The line's far end in world units from its own origin (the first point).
    engine::Vec3 secondPoint{1, 0, 0};

    void Awake() override;
    void LateUpdate() override;
    void SetSecondPoint(engine::Vec3 p);
    // Slides the line home from offset world units away, after delay seconds.
    void Appear(float delay, float offset);
    void Disappear();

private:
    // A world-space move expressed in the line's local units.
    void MoveWorld(engine::Vec3 delta, float delay);
    void SyncPoints();
};
