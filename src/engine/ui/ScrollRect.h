// A scroll view: its content moves under the finger inside a viewport, with inertia and elastic edges,
// and reports a normalised position (0 = left or bottom, 1 = right or top).
#pragma once
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Object* content = nullptr;   // a child of the viewport
    Object* viewport = nullptr;  // this object when null
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Canvas units the content moves for one notch of the mouse wheel.
    float scrollSensitivity = 160;
    // Switches finger dragging on and off (the list can still be moved from code).
    bool draggable = true;
    Vec2 velocity;  // canvas units a second
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p) {
        SetHorizontalNormalizedPosition(p.x);
        SetVerticalNormalizedPosition(p.y);
    }
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging_; }
    // Content and view rectangles in the viewport's local space.
    Rect ContentBounds();
    Rect ViewBounds();

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // The wheel moves the content within its bounds (never past an edge), as far as the list can go.
    void OnScroll(float notches) override;
    bool WantsDrag() const override { return draggable; }

private:
    Object* View() const { return viewport ? viewport : gameObject(); }
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    Vec2 ContentPosition() const;
    void SetNormalized(float value, int axis);
    Rect view_{}, content_{};
    Rect prevView_{}, prevContent_{};
    Vec2 prevPosition_{};
    Vec2 pointerStart_{}, contentStart_{};
    bool dragging_ = false;
    bool havePrev_ = false;
};

}  // namespace engine
