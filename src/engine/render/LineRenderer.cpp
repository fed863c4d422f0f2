// Line segments as quads with the gradient's colours at their ends.
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/input/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

// Projects the points to screen pixels, measures the distance along them, then sends one
// untextured quad per segment. Width and colour are sampled at the points by their share of the
// total length. Fewer than two points draw nothing.
void LineRenderer::Draw(DrawList& list, const Camera& camera) {
    int n = positionCount();
    if (n < 2) return;
    std::vector<Vec2> pts(n);
    for (int i = 0; i < n; ++i)
        pts[i] = camera.WorldToScreenPoint(useWorldSpace ? positions[i] : transform().TransformPoint(positions[i]));
    // Length along the line, for the gradient and the width taper.
    std::vector<float> along(n, 0.f);
    for (int i = 1; i < n; ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    float total = along.back() > 0 ? along.back() : 1.f;
    float ppu = camera.PixelsPerUnit();
    for (int i = 0; i + 1 < n; ++i) {
        Vec2 a = pts[i], b = pts[i + 1], d = b - a;
        float len = d.Length();
        // A repeated point has no direction, and its normal would divide by zero.
        if (len <= 0) continue;
        Vec2 nrm{-d.y / len, d.x / len};
        float ta = along[i] / total, tb = along[i + 1] / total;
        // Half widths in pixels: 0.1 world units at 100 pixels per unit gives 5 on each side.
        float wa = Lerp(startWidth, endWidth, ta) * ppu / 2, wb = Lerp(startWidth, endWidth, tb) * ppu / 2;
        Color ca = colorGradient.Evaluate(ta), cb = colorGradient.Evaluate(tb);
        // nrm is d turned a quarter left, which makes this order counter-clockwise as Quad
        // expects.
        Vec2 p[4] = {a - nrm * wa, b - nrm * wb, b + nrm * wb, a + nrm * wa};
        Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Color c[4] = {ca, cb, cb, ca};
        list.Quad(nullptr, p, uv, c);
    }
}

}  // namespace engine
