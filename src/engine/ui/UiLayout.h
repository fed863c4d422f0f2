// World rectangles of interface objects: computed from the canvas down through each RectTransform.
//
// An interface object sits at its anchored position (RectTransform) plus transform.localPosition, and is
// rotated and scaled about its pivot by transform.localRotationZ and localScale, so the transform tweens
// work on interface objects too.
#pragma once
#include "engine/core/Object.h"
#include "engine/render/Affine2D.h"

namespace engine {

class Canvas;

struct UiSpace {
    Affine2D toScreen;  // local space (origin at the pivot, canvas units) to screen pixels
    Vec2 size;          // the rectangle's size in canvas units
    Vec2 pivot{0.5f, 0.5f};
    const Canvas* canvas = nullptr;
    // The local rectangle (origin at the pivot).
    Rect LocalRect() const { return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}; }
    // Screen pixels per canvas unit, vertically.
    float PixelScale() const { return toScreen.ScaleY(); }
};

class UiLayout {
public:
    // The space of a root canvas for a screen size.
    static UiSpace Root(const Canvas& canvas, Vec2 screen);
    // A child's space from its parent's; objects without a RectTransform take their parent's space.
    static UiSpace Child(const UiSpace& parent, const Object& child);
    // Walks up to the canvas; false when the object is under no canvas.
    static bool Resolve(const Object* obj, UiSpace& out);

    // The rectangle's corners on screen, counter-clockwise from lower-left.
    static bool ScreenCorners(const Object* obj, Vec2 out[4]);
    // The bounding box of those corners.
    static Rect ScreenRect(const Object* obj);
    // The local rectangle (Unity's rect): size and position relative to the pivot.
    static Rect LocalRect(const Object* obj);
    static Vec2 Size(const Object* obj) {
        Rect r = LocalRect(obj);
        return {r.width, r.height};
    }
    // A screen point in the object's local space (origin at its pivot).
    static bool ScreenToLocal(const Object* obj, Vec2 screen, Vec2& local);
    static Vec2 LocalToScreen(const Object* obj, Vec2 local);
    // The centre of the rectangle on screen.
    static Vec2 ScreenCenter(const Object* obj);
};

}  // namespace engine
