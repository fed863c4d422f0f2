// Scrolling: drag with rubber-band edges, inertia with deceleration, elastic return.
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {
// Moves a content rectangle inside a viewport. Finger, wheel and per-frame movement all refresh
// view_ and content_ through UpdateBounds, then ask CalculateOffset how far the content must shift
// to leave no gap at an edge, so those two rectangles must be fresh before an offset is taken.
// Between OnBeginDrag and OnEndDrag the finger sets the position and LateUpdate only samples its
// speed; once dragging_ drops, LateUpdate carries that speed on as a fling or springs the content
// back.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring: the polynomial in e approximates exp(-x), so long frames stay
// stable. The velocity is updated in place and has to be handed back on the next call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target lands on it with zero velocity, so the return does not
    // swing to and fro.
    if ((originalTo - current > 0.f) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0 ? (out - originalTo) / dt : 0;
    }
    return out;
}
float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float AxisOf(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

Vec2 ScrollRect::ContentPosition() const { return content && content->rect ? content->rect->anchoredPosition : Vec2{}; }

void ScrollRect::UpdateBounds() {
    Object* v = View();
    view_ = UiLayout::LocalRect(v);
    if (!content) {
        content_ = view_;
        return;
    }
    // The content's corners in the viewport's space.
    Vec2 c[4];
    UiSpace vs;
    if (!UiLayout::ScreenCorners(content, c) || !UiLayout::Resolve(v, vs)) {
        content_ = view_;
        return;
    }
    Affine2D inv = vs.toScreen.Inverse();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : c) {
        Vec2 q = inv.Apply(p);
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    content_ = {x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vec2 pivot = content->rect ? content->rect->pivot : Vec2{0.5f, 0.5f};
    // Content 300 high in a view 500 high has ey = 200. With pivot y 1 its bottom drops by 200 and
    // its top stays, so a short list hangs from its top.
    float ex = view_.width - content_.width, ey = view_.height - content_.height;
    if (ex > 0) {
        content_.x -= ex * pivot.x;
        content_.width = view_.width;
    }
    if (ey > 0) {
        content_.y -= ey * pivot.y;
        content_.height = view_.height;
    }
}

Rect ScrollRect::ContentBounds() {
    UpdateBounds();
    return content_;
}
Rect ScrollRect::ViewBounds() {
    UpdateBounds();
    return view_;
}

// Gives the shift that closes the gap left after moving by delta. With a view from 0 to 500 and
// content from -300 to 500, a delta y of -50 leaves the top at 450, so off.y is 50.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 off;
    if (movementType == MovementType::Unrestricted) return off;
    if (horizontal) {
        float minX = content_.x + delta.x, maxX = content_.xMax() + delta.x;
        float maxOffset = view_.xMax() - maxX, minOffset = view_.x - minX;
        if (minOffset < -0.001f) off.x = minOffset;
        else if (maxOffset > 0.001f) off.x = maxOffset;
    }
    if (vertical) {
        float minY = content_.y + delta.y, maxY = content_.yMax() + delta.y;
        float maxOffset = view_.yMax() - maxY, minOffset = view_.y - minY;
        if (maxOffset > 0.001f) off.y = maxOffset;
        else if (minOffset < -0.001f) off.y = minOffset;
    }
    return off;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content || !content->rect) return;
    Vec2 cur = content->rect->anchoredPosition;
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (!(p == cur)) {
        content->rect->anchoredPosition = p;
        UpdateBounds();
    }
}

void ScrollRect::LateUpdate() {
    if (!content || !content->rect) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity == Vec2{}))) {
        Vec2 pos = ContentPosition();
        for (int a = 0; a < 2; ++a) {
            // Comes before the inertia test, so an axis past its edge springs back even when
            // inertia is off.
            if (movementType == MovementType::Elastic && AxisOf(offset, a) != 0) {
                float speed = Axis(velocity, a);
                Axis(pos, a) = SmoothDamp(Axis(pos, a), Axis(pos, a) + AxisOf(offset, a), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Axis(velocity, a) = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: 0.135 leaves 13.5%
                // of the speed after a second, about 96.7% after a 60th.
                Axis(velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Axis(velocity, a)) < 1) Axis(velocity, a) = 0;
                Axis(pos, a) += Axis(velocity, a) * dt;
            } else {
                Axis(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 off = CalculateOffset(pos - ContentPosition());
            pos += off;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        // Needs the old prevPosition_, so it runs before the block below renews it. At 60 frames a
        // second each sample weighs about a sixth: one jerky frame hardly sets the fling speed,
        // and a finger held still lets it fade.
        Vec2 nv = (ContentPosition() - prevPosition_) / dt;
        velocity = Vec2::Lerp(velocity, nv, std::min(1.f, dt * 10));
    }
    if (!havePrev_ || !(view_ == prevView_) || !(content_ == prevContent_) || !(ContentPosition() == prevPosition_)) {
        // The first pass only records the state. Later a change of view or content size notifies
        // as well as a move.
        bool notify = havePrev_;
        prevView_ = view_;
        prevContent_ = content_;
        prevPosition_ = ContentPosition();
        havePrev_ = true;
        if (notify) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    // Content that fits has no range to divide by, so it reads 0 or 1. Otherwise content 800 wide
    // at x -150 in a 500 view at 0 gives 150 / 300 = 0.5. Past an edge the result leaves 0 to 1.
    if (content_.width <= view_.width + 0.0001f) return view_.x > content_.x ? 1.f : 0.f;
    return (view_.x - content_.x) / (content_.width - view_.width);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    if (content_.height <= view_.height + 0.0001f) return view_.y > content_.y ? 1.f : 0.f;
    return (view_.y - content_.y) / (content_.height - view_.height);
}

void ScrollRect::SetNormalized(float value, int axis) {
    if (!content || !content->rect) return;
    UpdateBounds();
    float hidden = axis == 0 ? content_.width - view_.width : content_.height - view_.height;
    // Value 0.25 with 300 hidden puts the content's low edge 75 before the view's. The position is
    // written directly, so this also moves an axis that is switched off for the finger.
    float contentMin = (axis == 0 ? view_.x : view_.y) - value * hidden;
    float delta = contentMin - (axis == 0 ? content_.x : content_.y);
    Vec2 p = content->rect->anchoredPosition;
    if (std::fabs(delta) > 0.01f) {
        Axis(p, axis) += delta;
        content->rect->anchoredPosition = p;
        Axis(velocity, axis) = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!draggable || !IsActiveAndEnabled()) return;
    UpdateBounds();
    // The content follows the finger from where it pressed: a fast fling may be far past the drag threshold
    // by the first frame that sees it move, and starting from there would lose that part (or, when the whole
    // fling comes in one frame, all of it).
    Vec2 local;
    if (!UiLayout::ScreenToLocal(View(), e.pressPosition, local)) return;
    pointerStart_ = local;
    contentStart_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !draggable || !IsActiveAndEnabled()) return;
    Vec2 local;
    if (!UiLayout::ScreenToLocal(View(), e.position, local)) return;
    UpdateBounds();
    // Counted from the start of the drag, not from the last frame, so the give of the rubber band
    // does not add up.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 off = CalculateOffset(pos - ContentPosition());
    pos += off;
    if (movementType == MovementType::Elastic) {
        // pos now sits at the edge, and the damped overshoot is put back on top: a finger 100 past
        // the edge of a 500 view shows about 50, from (1 - 1 / 1.11) * 500.
        if (off.x != 0) pos.x -= RubberDelta(off.x, view_.width);
        if (off.y != 0) pos.y -= RubberDelta(off.y, view_.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(float notches) {
    if (!draggable || dragging_ || !IsActiveAndEnabled() || !content || !content->rect) return;
    UpdateBounds();
    // Turning the wheel up shows what lies above: the content moves down (a vertical list) or, for a list that
    // only scrolls sideways, to the right.
    const float step = notches * scrollSensitivity;
    Vec2 delta = vertical ? Vec2{0, -step} : Vec2{step, 0};
    Vec2 pos = ContentPosition() + delta;
    pos += CalculateOffset(pos - ContentPosition());
    // A wheel turn ends any fling. The position is set at once, not in LateUpdate, because
    // KeyNavigator compares the focused button's place right after the call.
    velocity = {};
    SetContentPosition(pos);
}

}  // namespace engine
