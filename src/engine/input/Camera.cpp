// Orthographic projection of the main camera.
#include "engine/input/Camera.h"

namespace engine {

// Both conversions scale by PixelsPerUnit about the screen centre, which maps to the camera's own
// x and y; main stays with the first camera awake until that one is destroyed.
Camera* Camera::main = nullptr;
Vec2 Camera::screenSize{540, 960};

void Camera::Awake() {
    if (!main) main = this;
}
void Camera::OnDestroy() {
    if (main == this) main = nullptr;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 s) const {
    Vec3 c = transform().Position();
    float ppu = PixelsPerUnit();
    // At 540x960 with orthographicSize 5, a unit is 96 pixels, so s.x = 366 gives c.x + 1.
    return {c.x + (s.x - screenSize.x / 2) / ppu, c.y + (s.y - screenSize.y / 2) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec3 c = transform().Position();
    float ppu = PixelsPerUnit();
    return {(w.x - c.x) * ppu + screenSize.x / 2, (w.y - c.y) * ppu + screenSize.y / 2};
}

}  // namespace engine
