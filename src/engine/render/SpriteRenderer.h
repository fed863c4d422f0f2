// Draws a sprite at its object's transform, tinted by a colour (alpha included), in draw order.
#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class SpriteRenderer : public WorldRenderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;

    void Draw(DrawList& list, const Camera& camera) override;
    // The four world corners (counter-clockwise from lower-left) of the drawn sprite.
    void WorldCorners(Vec3 out[4]) const;
};

}  // namespace engine
