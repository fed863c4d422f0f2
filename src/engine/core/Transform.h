// Placement of an object: local position, scale and z rotation, and for interface objects a rectangle.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class Object;

class Transform {
public:
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float localRotationZ = 0;  // degrees, counter-clockwise

    explicit Transform(Object* owner) : owner_(owner) {}

    // World-space position, scale and rotation through the parent chain.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LossyScale() const;
    float RotationZ() const;
    // Local point of this object to world space and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    Object* owner_;
};

// The layout rectangle of an interface object, relative to its parent's rectangle.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Sets anchors to stretch over the whole parent, with the given insets.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
        anchorMin = {0, 0}; anchorMax = {1, 1};
        pivot = {0.5f, 0.5f};
        SetOffsets({left, bottom}, {-right, -top});
    }
    void SetOffsets(Vec2 offMin, Vec2 offMax) {
        // offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
        sizeDelta = offMax - offMin;
        anchoredPosition = {offMin.x + sizeDelta.x * pivot.x, offMin.y + sizeDelta.y * pivot.y};
    }
    Vec2 OffsetMin() const { return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y}; }
    Vec2 OffsetMax() const {
        return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
    }
    // Rectangle in the parent's local space given the parent's size (origin at parent's pivot).
    Rect LocalRect(Vec2 parentSize, Vec2 parentPivot) const {
        Vec2 base{-parentSize.x * parentPivot.x, -parentSize.y * parentPivot.y};
        Vec2 aMin{base.x + parentSize.x * anchorMin.x, base.y + parentSize.y * anchorMin.y};
        Vec2 aMax{base.x + parentSize.x * anchorMax.x, base.y + parentSize.y * anchorMax.y};
        Vec2 lo = aMin + OffsetMin();
        Vec2 hi = aMax + OffsetMax();
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

}  // namespace engine
