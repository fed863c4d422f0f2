// Hit testing of the enabled box colliders.
#include "engine/input/Physics2D.h"

#include <algorithm>

namespace engine {
namespace {
// Enabled colliders sit in one shared list, in the order they were enabled. A query tests the
// point against each one's world rectangle, worked out afresh from the transform, and returns the
// hits sorted by z.
std::vector<BoxCollider2D*>& All() { static std::vector<BoxCollider2D*> v; return v; }
}  // namespace

Rect BoxCollider2D::WorldRect() const {
    Vec3 c = transform().TransformPoint({offset.x, offset.y, 0});
    Vec3 s = transform().LossyScale();
    // A mirrored object has a negative scale; abs keeps the width and height from turning
    // negative.
    float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void BoxCollider2D::OnEnable() { All().push_back(this); }
void BoxCollider2D::OnDisable() {
    auto& v = All();
    // Erasing this way keeps the others in enabling order, which the tie rule in RaycastAll relies
    // on.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<BoxCollider2D*>& Physics2D::Colliders() { return All(); }

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 p, const std::string& tag) {
    std::vector<std::pair<float, BoxCollider2D*>> hits;
    auto& v = All();
    for (size_t i = 0; i < v.size(); ++i) {
        BoxCollider2D* c = v[i];
        if (!tag.empty() && c->gameObject()->tag != tag) continue;
        if (c->WorldRect().Contains(p)) hits.push_back({c->transform().Position().z, c});
    }
    // Later-enabled colliders win ties: reverse first, then a stable sort by z.
    std::reverse(hits.begin(), hits.end());
    // With A then B enabled at z 0 and C at z -1, the result is C, B, A.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<RaycastHit2D> out;
    for (auto& h : hits) out.push_back(RaycastHit2D{h.second});
    return out;
}

RaycastHit2D Physics2D::Raycast(Vec2 p, const std::string& tag) {
    auto all = RaycastAll(p, tag);
    return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace engine
