// Canvas registry and scale.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Camera.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
namespace {
// Keeps the list of enabled canvases and works out how canvas units map to screen pixels. Enabling
// and disabling a canvas adds it to and removes it from this list, from which Sorted picks the
// root canvases in drawing order. ScaleFactor asks the scaler on the same object, and Size divides
// the screen by the result.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> r;
    return r;
}
uint64_t g_serial = 0;
}  // namespace

Canvas::Canvas() : serial_(++g_serial) {}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    // Interpolated in log space, so a half-way match treats doubling width and height alike.
    float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
    // Twice the reference width and half its height give logs of 1 and -1; a match of 0.5 lands on
    // 0, a scale of 1, where a plain average would give 1.25.
    return std::pow(2.f, Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

float Canvas::ScaleFactor() const {
    auto* s = gameObject()->GetComponent<CanvasScaler>();
    // Without a scaler one canvas unit is one screen pixel.
    return s ? s->ScaleFor(Camera::screenSize) : 1.f;
}

Vec2 Canvas::Size() const {
    float f = ScaleFactor();
    return Camera::screenSize / (f > 0 ? f : 1.f);
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }
void Canvas::OnEnable() { Registry().push_back(this); }
void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<Canvas*> Canvas::Sorted() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry()) {
        // A canvas inside another canvas draws as part of it.
        bool nested = false;
        for (Object* p = c->gameObject()->Parent(); p && !nested; p = p->Parent()) nested = p->GetComponent<Canvas>() != nullptr;
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        // Serials follow creation, so canvases with equal sortingOrder keep their order even when
        // they are disabled and enabled again.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial() < b->serial();
    });
    return out;
}

}  // namespace engine
