// A region of a texture with a pivot, a size in world units (pixels per unit) and optional slicing borders.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // pixels
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    // region: pixels of the texture, x and y of its top-left corner; a zero-size region takes the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect region = {}, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100, SpriteBorder border = {});

    std::string name;
    std::shared_ptr<Texture> texture;
    Rect region;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 within the region, y up
    float pixelsPerUnit = 100;
    SpriteBorder border;

    Vec2 PixelSize() const { return {region.width, region.height}; }
    // Size in world units.
    Vec2 Size() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }
    // Texture coordinates (0..1, top-left origin) of the region's corners.
    float U0() const;
    float U1() const;
    float VTop() const;
    float VBottom() const;
};

}  // namespace engine
