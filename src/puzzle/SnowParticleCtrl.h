// The snow that falls over every scene: one object kept across scene changes.
#pragma once

#include "engine/core/Component.h"

class SnowParticleCtrl : public engine::Component {
public:
    void Awake() override;
    // Places the snow just above the top of a view whose camera has this half-height.
    static void Place(engine::Object* snow, float cameraHalfHeight);
};
