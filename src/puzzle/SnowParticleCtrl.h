// The snow that falls over every scene: one object kept across scene changes.
#pragma once

#include "engine/core/Component.h"

class SnowParticleCtrl : public engine::Component {
public:
    void Awake() override;
    // Over the main scene's background, between its panels.
    static constexpr int kOrderOverBackground = 10;
    // In the game scene: under the preview (4) and the pieces (5 and up), so a flake is never taken for a
    // detail of the picture.
    static constexpr int kOrderBehindBoard = 3;

    // Places the snow just above the top of a view whose camera has this half-height.
    static void Place(engine::Object* snow, float cameraHalfHeight);
    // The snow's draw order among the scene's sprites.
    static void SetDrawOrder(engine::Object* snow, int order);
};
