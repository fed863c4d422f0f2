// Sprite quads in world space.
#include "engine/render/SpriteRenderer.h"

#include "engine/input/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

// Places a sprite's rectangle around its pivot, moves its corners through the transform and the
// camera, and queues the result as one tinted quad. A 2 x 1 sprite with a centred pivot spans -1
// to 1 and -0.5 to 0.5.
void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    Vec2 size = sprite ? sprite->Size() : Vec2{1, 1};
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
    const Transform& t = transform();
    out[0] = t.TransformPoint({x0, y0, 0});
    out[1] = t.TransformPoint({x1, y0, 0});
    out[2] = t.TransformPoint({x1, y1, 0});
    out[3] = t.TransformPoint({x0, y1, 0});
}

void SpriteRenderer::Draw(DrawList& list, const Camera& camera) {
    if (!sprite || color.a <= 0) return;
    Vec3 w[4];
    WorldCorners(w);
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = camera.WorldToScreenPoint(w[i]);
    float u0 = sprite->U0(), u1 = sprite->U1(), vt = sprite->VTop(), vb = sprite->VBottom();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vt, vb);
    // Follows the corner order of WorldCorners; the lower corners take vb because v grows
    // downward.
    Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    list.Quad(sprite->texture, p, uv, color);
}

}  // namespace engine
