// Sprite construction and texture coordinates.
#include "engine/render/Sprite.h"

namespace engine {

// Builds sprites over a shared texture and turns their pixel region into texture coordinates by
// dividing by the texture's size. A region without area becomes the whole texture, and a scale of
// zero or less becomes 100, since Sprite::Size divides by it.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect region, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    auto s = std::make_shared<Sprite>();
    if (texture && (region.width <= 0 || region.height <= 0))
        region = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->region = region;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->border = border;
    if (s->texture) s->name = s->texture->name;
    return s;
}

// Without a texture the four coordinates span the full 0 to 1.
float Sprite::U0() const { return texture ? region.x / texture->width() : 0.f; }
float Sprite::U1() const { return texture ? (region.x + region.width) / texture->width() : 1.f; }
float Sprite::VTop() const { return texture ? region.y / texture->height() : 0.f; }
float Sprite::VBottom() const { return texture ? (region.y + region.height) / texture->height() : 1.f; }

}  // namespace engine
