// The orthographic camera: screen to world and back.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height in world units
    Color backgroundColor{0, 0, 0, 1};
    static Camera* main;
    // The screen in pixels (set by the platform each frame).
    static Vec2 screenSize;

    float Aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f; }
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // Pixels per world unit.
    float PixelsPerUnit() const { return orthographicSize > 0 ? screenSize.y / (2 * orthographicSize) : 1.f; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
