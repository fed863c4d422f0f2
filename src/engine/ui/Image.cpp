// Image geometry: simple quads, nine slices, cropped fills and radial fans.
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/DrawList.h"

namespace engine {
namespace {
// Maps normalised rectangle coordinates to local positions and texture coordinates.
struct Mapper {
    Rect r;
    float u0, u1, vt, vb;
    Vec2 Pos(Vec2 n) const { return {r.x + r.width * n.x, r.y + r.height * n.y}; }
    // n.y is 0 at the bottom of the rectangle, so it starts from vb and moves towards vt.
    Vec2 Uv(Vec2 n) const { return {Lerp(u0, u1, n.x), Lerp(vb, vt, n.y)}; }
};

void EmitQuad(DrawList& list, const Affine2D& m, const std::shared_ptr<const Texture>& tex, Rect pos, float u0, float u1, float vb, float vt,
              Color c) {
    // Also drops the empty slices that a nine-sliced sprite with a zero border on some side
    // produces.
    if (pos.width <= 0 || pos.height <= 0) return;
    Vec2 p[4] = {m.Apply({pos.x, pos.y}), m.Apply({pos.xMax(), pos.y}), m.Apply({pos.xMax(), pos.yMax()}),
                 m.Apply({pos.x, pos.yMax()})};
    // Same corner order as p: bottom left, bottom right, top right, top left.
    Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    list.Quad(tex, p, uv, c);
}
}  // namespace

float Image::PreferredWidth() const { return sprite ? sprite->region.width * 100.f / sprite->pixelsPerUnit : 0.f; }
float Image::PreferredHeight() const { return sprite ? sprite->region.height * 100.f / sprite->pixelsPerUnit : 0.f; }

void Image::SetNativeSize() {
    if (!sprite || !rect()) return;
    rect()->sizeDelta = {PreferredWidth(), PreferredHeight()};
}

// Builds the fan from the centre, the start point on the edge, each corner passed and the end
// point. A quarter clockwise from the top gives the centre, top middle, top right corner and right
// middle. An amount of 0 or less leaves out empty.
void Image::RadialPolygon(float amount, int origin, bool clockwise, std::vector<Vec2>& out) {
    out.clear();
    amount = Clamp01(amount);
    if (amount <= 0) return;
    // Angles in a square centred on the middle; origin 0 bottom, 1 right, 2 top, 3 left.
    static const float kStart[4] = {-90, 0, 90, 180};
    // The double remainder keeps the index in 0..3 for negative origins too: -1 becomes 3.
    float start = kStart[((origin % 4) + 4) % 4];
    float sweep = amount * 360.f * (clockwise ? -1.f : 1.f);
    auto edge = [](float deg) {
        float r = deg * kPi / 180.f, c = std::cos(r), s = std::sin(r);
        // Dividing by the larger component pushes the point from the circle out to the square: at
        // 45 degrees both are 0.707, which lands on the corner (1, 1).
        float m = std::max(std::fabs(c), std::fabs(s));
        return Vec2{0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
    };
    out.push_back({0.5f, 0.5f});
    out.push_back(edge(start));
    // Corners strictly inside the sweep, in sweep order.
    float step = clockwise ? -90.f : 90.f;
    float firstCorner = clockwise ? std::floor((start - 45.f) / 90.f) * 90.f + 45.f : std::ceil((start - 45.f) / 90.f) * 90.f + 45.f;
    if (firstCorner == start) firstCorner += step;
    // The strict comparison leaves out a corner that is exactly the end of the sweep, because the
    // last push adds that point.
    for (float a = firstCorner; clockwise ? a > start + sweep : a < start + sweep; a += step) out.push_back(edge(a));
    out.push_back(edge(start + sweep));
}

void Image::Draw(UiDrawContext& ctx, const UiSpace& space) {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect r = space.LocalRect();
    std::shared_ptr<const Texture> tex = sprite ? sprite->texture : nullptr;
    float u0 = sprite ? sprite->U0() : 0, u1 = sprite ? sprite->U1() : 1;
    float vt = sprite ? sprite->VTop() : 0, vb = sprite ? sprite->VBottom() : 1;
    if (preserveAspect && sprite && sprite->region.height > 0 && r.height > 0 && type != Type::Sliced) {
        float sa = sprite->region.width / sprite->region.height, ra = r.width / r.height;
        if (ra > sa) {
            float w = r.height * sa;
            // The pivot shares out the spare width: a square sprite in a 200 by 100 rectangle is
            // drawn 100 wide, moved 50 to the right with pivot 0.5 and not at all with pivot 0.
            r.x += (r.width - w) * space.pivot.x;
            r.width = w;
        } else {
            float h = r.width / sa;
            r.y += (r.height - h) * space.pivot.y;
            r.height = h;
        }
    }
    const Affine2D& m = space.toScreen;
    // A sliced image without borders falls through to the single quad at the end.
    if (type == Type::Sliced && sprite && !sprite->border.IsZero()) {
        float k = 100.f / sprite->pixelsPerUnit / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f);
        const SpriteBorder& b = sprite->border;
        float l = b.left * k, rt = b.right * k, bt = b.bottom * k, tp = b.top * k;
        // A rectangle smaller than its borders shrinks them alike.
        float sx = (l + rt) > r.width && l + rt > 0 ? r.width / (l + rt) : 1.f;
        float sy = (bt + tp) > r.height && bt + tp > 0 ? r.height / (bt + tp) : 1.f;
        // Borders of 30 and 30 in a width of 40 become 20 and 20, which leaves an empty middle
        // column.
        l *= sx; rt *= sx; bt *= sy; tp *= sy;
        float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
        float ys[4] = {r.y, r.y + bt, r.yMax() - tp, r.yMax()};
        float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
        // Texture cuts use the unscaled border pixels, so shrunken borders still show their whole
        // artwork.
        float us[4] = {u0, u0 + b.left / tw, u1 - b.right / tw, u1};
        float vs[4] = {vb, vb - b.bottom / th, vt + b.top / th, vt};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                EmitQuad(ctx.list, m, tex, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], us[i + 1], vs[j],
                         vs[j + 1], c);
        return;
    }
    if (type == Type::Filled) {
        float f = Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // The texture range is cut by the same share as the width, so the picture is cropped,
            // not squeezed: 0.25 of a width of 200 draws 50 units with a quarter of the range.
            float w = r.width * f, du = (u1 - u0) * f;
            if (fillOrigin == 1) EmitQuad(ctx.list, m, tex, {r.xMax() - w, r.y, w, r.height}, u1 - du, u1, vb, vt, c);
            else EmitQuad(ctx.list, m, tex, {r.x, r.y, w, r.height}, u0, u0 + du, vb, vt, c);
            return;
        }
        if (fillMethod == FillMethod::Vertical) {
            float h = r.height * f, dv = (vb - vt) * f;
            if (fillOrigin == 1) EmitQuad(ctx.list, m, tex, {r.x, r.yMax() - h, r.width, h}, u0, u1, vt + dv, vt, c);
            else EmitQuad(ctx.list, m, tex, {r.x, r.y, r.width, h}, u0, u1, vb, vb - dv, c);
            return;
        }
        // A full radial image needs just one quad, where the fan would take seven points.
        if (f >= 1) {
            EmitQuad(ctx.list, m, tex, r, u0, u1, vb, vt, c);
            return;
        }
        std::vector<Vec2> poly;
        RadialPolygon(f, fillOrigin, fillClockwise, poly);
        Mapper mp{r, u0, u1, vt, vb};
        std::vector<Vertex> v;
        std::vector<int> idx;
        // Position and texture coordinates come from the same normalised point, so the picture
        // stays still while the fill sweeps over it.
        for (Vec2 n : poly) v.push_back(DrawList::MakeVertex(m.Apply(mp.Pos(n)), c, mp.Uv(n)));
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            idx.push_back(0);
            idx.push_back(static_cast<int>(i));
            idx.push_back(static_cast<int>(i + 1));
        }
        ctx.list.Mesh(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), c.a >= 0.999f);
        return;
    }
    EmitQuad(ctx.list, m, tex, r, u0, u1, vb, vt, c);
}

bool Image::HitTest(Vec2 local, const UiSpace& space) const {
    Rect r = space.LocalRect();
    if (!r.Contains(local)) return false;
    if (type != Type::Filled || fillAmount >= 1) return true;
    // Besides empty fills, this keeps the divisions below away from a zero size.
    if (fillAmount <= 0 || r.width <= 0 || r.height <= 0) return false;
    Vec2 n{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
    if (fillMethod == FillMethod::Horizontal) return fillOrigin == 1 ? n.x >= 1 - fillAmount : n.x <= fillAmount;
    if (fillMethod == FillMethod::Vertical) return fillOrigin == 1 ? n.y >= 1 - fillAmount : n.y <= fillAmount;
    static const float kStart[4] = {-90, 0, 90, 180};
    // Measured in normalised coordinates like RadialPolygon, so hits match the drawn fan in
    // rectangles that are not square.
    float a = std::atan2(n.y - 0.5f, n.x - 0.5f) * 180.f / kPi - kStart[((fillOrigin % 4) + 4) % 4];
    if (fillClockwise) a = -a;
    // Brings the angle into 0..360. For a quarter clockwise from the top, a point straight right
    // of the centre gives 90 and hits; one straight left gives -90, becomes 270 and misses.
    a = std::fmod(std::fmod(a, 360.f) + 360.f, 360.f);
    return a <= fillAmount * 360.f;
}

}  // namespace engine
