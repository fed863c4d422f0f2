// Base of drawn interface elements (Image, Text): colour, a tint for button transitions, raycast target.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class DrawList;
class RenderDevice;

struct UiDrawContext {
    DrawList& list;
    bool drawsPixels = true;  // false with the null backend: skip rasterising text
    float alpha = 1;          // product of the canvas groups above
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Multiplied into the colour when drawn; buttons fade it between their state colours.
    Color tint{1, 1, 1, 1};
    bool raycastTarget = true;

    void SetAlpha(float a) { color.a = a; }
    Color DrawColor(float groupAlpha) const {
        Color c = color * tint;
        c.a *= groupAlpha;
        return c;
    }
    virtual void Draw(UiDrawContext& ctx, const UiSpace& space) = 0;
    // Is a point (local space, origin at the pivot) on this element? By default, inside the rectangle.
    virtual bool HitTest(Vec2 local, const UiSpace& space) const { return space.LocalRect().Contains(local); }
    virtual float PreferredWidth() const { return 0; }
    virtual float PreferredHeight() const { return 0; }
};

// Multiplies the alpha of everything below it; can make a subtree ignore input.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips everything below it to its rectangle (scroll viewports); points outside do not reach its children.
class RectMask2D : public Component {};
// The viewport mask of scroll views: the same rectangular clip.
class Mask : public RectMask2D {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
