// The turning busy image of the waiting panels: 30 degrees every 0.15 s while its object is active.
#pragma once

#include "engine/core/Component.h"

class ProgressCtrl : public engine::Component {
public:
    static constexpr float kStepDegrees = 30;
    static constexpr double kStepSeconds = 0.15;

    engine::Object* imageRt = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    // Turns rt by one step every 0.15 s, from 0, until the owner stops it (shared with the title's loading image).
    static engine::Routine Turn(engine::Object* rt);

    // A busy image of the given size at place's centre inside parent.
    static ProgressCtrl* Build(engine::Object* parent, const std::string& name, engine::Vec2 pos, float size);
};
