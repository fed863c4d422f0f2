// A two-point line of the board (grid line or piece border) and the grid line's entrance slide.
#include "puzzle/LineCtrl.h"

#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"

void LineCtrl::Awake() {
    if (!lineRenderer) lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
    // The far end is a world-space length, not scaled with the board containers.
    if (lineRenderer) lineRenderer->useWorldSpace = true;
    SyncPoints();
}

void LineCtrl::SetSecondPoint(engine::Vec3 p) {
    secondPoint = p;
    SyncPoints();
}

void LineCtrl::LateUpdate() { SyncPoints(); }

void LineCtrl::SyncPoints() {
    if (!lineRenderer) return;
    const engine::Vec3 origin = transform().Position();
    lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, origin);
    lineRenderer->SetPosition(1, origin + secondPoint);
}

void LineCtrl::MoveWorld(engine::Vec3 delta, float delay) {
    engine::Object* parent = gameObject()->Parent();
    engine::Vec3 s = parent ? parent->transform.LossyScale() : engine::Vec3{1, 1, 1};
    engine::Vec3 local{s.x != 0 ? delta.x / s.x : delta.x, s.y != 0 ? delta.y / s.y : delta.y, 0};
    engine::TweenArgs args;
    args.time = 0.5f;
    args.delay = delay;
    args.ease = engine::Ease::EaseOutCubic;
    engine::Tweens::MoveBy(gameObject(), local, args);
}

void LineCtrl::Appear(float delay, float offset) {
    MoveWorld(isHorizontal ? engine::Vec3{-offset, 0, 0} : engine::Vec3{0, -offset, 0}, delay);
}

void LineCtrl::Disappear() { MoveWorld(isHorizontal ? engine::Vec3{15, 0, 0} : engine::Vec3{0, 15, 0}, 0); }
