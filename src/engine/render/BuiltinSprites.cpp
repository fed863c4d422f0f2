// Procedural sprites drawn once into textures.
#include "engine/render/BuiltinSprites.h"

#include <cmath>
#include <map>

namespace engine {
namespace {
// Draws white shapes whose form lives in the alpha channel alone, each made on first request and
// then kept in a function-local static, so later callers share the same object. Discs take their
// alpha from a pixel centre's distance to the middle, the panel from its distance to an inner
// rectangle. The pixels are all set before the single Apply, and the sprite is made from the
// texture after that.
std::shared_ptr<Sprite> Disc(int size, float softness, const char* name) {
    auto t = Texture::Create(size, size);
    float c = size / 2.f, r = size / 2.f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c));
            // A size of 64 with softness 0.5 gives r = 31: full alpha up to distance 15.5, fading
            // to zero at 31. Without softness the edge is a one-pixel ramp centred on r.
            float a = softness > 0 ? Clamp01((r - d) / (r * softness)) : Clamp01(r - d + 0.5f);
            t->SetPixel(x, y, {1, 1, 1, a});
        }
    t->Apply();
    t->name = name;
    auto s = Sprite::Create(t, {}, {0.5f, 0.5f}, static_cast<float>(size));
    s->name = name;
    return s;
}
}  // namespace

std::shared_ptr<Sprite> BuiltinSprites::White() {
    static std::shared_ptr<Sprite> s = [] {
        uint8_t px[4 * 4 * 4];
        for (auto& b : px) b = 255;
        auto t = Texture::Create(4, 4, PixelFormat::RGBA32, px);
        t->name = "White";
        // The sprite takes the inner 2x2 pixels, so filtering at its edges still meets white.
        auto sp = Sprite::Create(t, {1, 1, 2, 2}, {0.5f, 0.5f}, 2);
        sp->name = "White";
        return sp;
    }();
    return s;
}

std::shared_ptr<Sprite> BuiltinSprites::Dot() {
    static std::shared_ptr<Sprite> s = Disc(64, 0.5f, "Dot");
    return s;
}

std::shared_ptr<Sprite> BuiltinSprites::Circle() {
    static std::shared_ptr<Sprite> s = Disc(128, 0, "Circle");
    return s;
}

std::shared_ptr<Sprite> BuiltinSprites::RoundedRect(int radius) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    // Clamped before the lookup, so 128 and 200 share one entry.
    radius = std::max(2, std::min(radius, 128));
    auto& slot = cache[radius];
    if (slot) return slot;
    int size = radius * 2 + 4;
    auto t = Texture::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // The nearest point of the inner rectangle: in the corners this is the arc's centre,
            // along the sides only one axis counts.
            float cx = std::clamp(px, static_cast<float>(radius), static_cast<float>(size - radius));
            float cy = std::clamp(py, static_cast<float>(radius), static_cast<float>(size - radius));
            float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
            t->SetPixel(x, y, {1, 1, 1, Clamp01(radius - d + 0.5f)});
        }
    t->Apply();
    t->name = "RoundedRect" + std::to_string(radius);
    // Radius 24 makes 52 pixels with borders of 25, leaving 2 in the middle to stretch.
    float b = static_cast<float>(radius + 1);
    slot = Sprite::Create(t, {}, {0.5f, 0.5f}, 100, {b, b, b, b});
    slot->name = t->name;
    return slot;
}

}  // namespace engine
