// Rectangle arithmetic from the canvas down.
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/input/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Turns the rectangles of interface objects into screen positions. Resolve climbs by recursion to
// the outermost canvas, Root makes that canvas's space from the screen size, and Child adds one
// object's offset, rotation and scale at each step back down. The corner, bounding box and point
// queries all go through Resolve and keep no result, so each call repeats the walk and sees the
// current transforms.
UiSpace UiLayout::Root(const Canvas& canvas, Vec2 screen) {
    UiSpace s;
    float f = canvas.ScaleFactor();
    if (f <= 0) f = 1;
    s.size = screen / f;
    s.pivot = {0.5f, 0.5f};
    // The scale acts before the move: on a 1920x1080 screen with factor 2 the size is 960x540
    // units, and the point (10, 0) lands on pixel (980, 540).
    s.toScreen = Affine2D::Translate(screen / 2) * Affine2D::Scale(f, f);
    s.canvas = &canvas;
    return s;
}

UiSpace UiLayout::Child(const UiSpace& parent, const Object& child) {
    if (!child.rect) return parent;
    const RectTransform& rt = *child.rect;
    Rect lr = rt.LocalRect(parent.size, parent.pivot);
    const Transform& t = child.transform;
    // The rectangle is relative to the parent's pivot, so this point is too: x 10, width 100,
    // pivot 0.5 and localPosition.x 5 give 65.
    Vec2 pivotPoint{lr.x + lr.width * rt.pivot.x + t.localPosition.x, lr.y + lr.height * rt.pivot.y + t.localPosition.y};
    UiSpace s;
    s.size = {lr.width, lr.height};
    s.pivot = rt.pivot;
    s.canvas = parent.canvas;
    s.toScreen = parent.toScreen * Affine2D::Translate(pivotPoint) * Affine2D::Rotate(t.localRotationZ) *
                 Affine2D::Scale(t.localScale.x, t.localScale.y);
    return s;
}

bool UiLayout::Resolve(const Object* obj, UiSpace& out) {
    if (!obj) return false;
    const Object* parent = obj->Parent();
    if (auto* c = obj->GetComponent<Canvas>()) {
        bool nested = false;
        // A canvas below another canvas is laid out as an ordinary child; only the outermost one
        // takes its size from the screen.
        for (const Object* p = parent; p && !nested; p = p->Parent()) nested = p->GetComponent<Canvas>() != nullptr;
        if (!nested) {
            out = Root(*c, Camera::screenSize);
            return true;
        }
    }
    if (!parent) return false;
    UiSpace ps;
    if (!Resolve(parent, ps)) return false;
    out = Child(ps, *obj);
    return true;
}

bool UiLayout::ScreenCorners(const Object* obj, Vec2 out[4]) {
    UiSpace s;
    if (!Resolve(obj, s)) return false;
    Rect r = s.LocalRect();
    out[0] = s.toScreen.Apply({r.x, r.y});
    out[1] = s.toScreen.Apply({r.xMax(), r.y});
    out[2] = s.toScreen.Apply({r.xMax(), r.yMax()});
    out[3] = s.toScreen.Apply({r.x, r.yMax()});
    return true;
}

Rect UiLayout::ScreenRect(const Object* obj) {
    Vec2 c[4];
    if (!ScreenCorners(obj, c)) return {};
    // Rotation or a negative scale can put any corner outermost, so all four are compared.
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UiLayout::LocalRect(const Object* obj) {
    UiSpace s;
    if (!Resolve(obj, s)) return {};
    return s.LocalRect();
}

bool UiLayout::ScreenToLocal(const Object* obj, Vec2 screen, Vec2& local) {
    UiSpace s;
    if (!Resolve(obj, s)) return false;
    local = s.toScreen.Inverse().Apply(screen);
    return true;
}

Vec2 UiLayout::LocalToScreen(const Object* obj, Vec2 local) {
    UiSpace s;
    if (!Resolve(obj, s)) return {};
    return s.toScreen.Apply(local);
}

Vec2 UiLayout::ScreenCenter(const Object* obj) { return ScreenRect(obj).center(); }

}  // namespace engine
