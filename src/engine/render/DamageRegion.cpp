// Damage merging: greedy pairwise unions while they stay cheap; past a few hundred pieces, one bounding box.
#include "engine/render/DamageRegion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr size_t kMaxPieces = 256;
// Two rectangles become one when the union adds at most this many pixels over the pair.
constexpr float kMergeSlack = 256;

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}
float Area(const Rect& r) { return r.width * r.height; }
}  // namespace

float TotalArea(const std::vector<Rect>& rects) {
    float a = 0;
    for (const Rect& r : rects) a += Area(r);
    return a;
}

std::vector<Rect> MergeDamage(const std::vector<Rect>& moved, Vec2 screen) {
    std::vector<Rect> out;
    out.reserve(moved.size());
    for (const Rect& m : moved) {
        const float x0 = std::max(0.f, std::floor(m.x) - 1), y0 = std::max(0.f, std::floor(m.y) - 1);
        const float x1 = std::min(screen.x, std::ceil(m.xMax()) + 1), y1 = std::min(screen.y, std::ceil(m.yMax()) + 1);
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (out.size() > kMaxPieces) {
        Rect all = out[0];
        for (const Rect& r : out) all = Union(all, r);
        return {all};
    }
    // Overlapping pieces always merge (so no pixel is drawn twice); near ones when the union is cheap. A piece
    // that grew is compared again with every later one; a pass that merged anything is followed by another, since
    // a grown piece may now reach an earlier one. Order does not matter, so a merged piece is swapped out.
    auto mergeable = [](const Rect& a, const Rect& b, Rect& u) {
        u = Union(a, b);
        const bool overlap = a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
        return overlap || Area(u) <= Area(a) + Area(b) + kMergeSlack;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size();) {
                Rect u;
                if (!mergeable(out[i], out[j], u)) {
                    ++j;
                    continue;
                }
                out[i] = u;
                out[j] = out.back();
                out.pop_back();
                merged = true;
                j = i + 1;
            }
    }
    return out;
}

}  // namespace engine
