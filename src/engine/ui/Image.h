// An interface picture: simple, nine-sliced or filled (horizontal, vertical, radial) with a fill amount.
#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    enum class Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    std::shared_ptr<Sprite> sprite;  // null draws a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;  // sliced borders are border pixels × 100 / ppu / this

    // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit).
    void SetNativeSize();
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    void Draw(UiDrawContext& ctx, const UiSpace& space) override;
    // Filled images take hits only where they are filled.
    bool HitTest(Vec2 local, const UiSpace& space) const override;

    // The filled polygon in normalised rectangle coordinates (0..1), a fan around its first point.
    static void RadialPolygon(float amount, int origin, bool clockwise, std::vector<Vec2>& out);
};

}  // namespace engine
