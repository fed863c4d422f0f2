// An on/off switch: a knob that slides along a track whose colour follows the state.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}

class SettingToggleCtrl : public engine::Component {
public:
    engine::Object* handleRt = nullptr;
    engine::Image* backGroundImage = nullptr;
    engine::Color color_on{230 / 255.f, 72 / 255.f, 93 / 255.f, 1};
    engine::Color color_off{160 / 255.f, 162 / 255.f, 167 / 255.f, 1};
    engine::Vec2 pos_on{-30, 0};
    engine::Vec2 pos_off{30, 0};

    // Shows a state at once (isInit) or slides to it at 400 units a second.
    void Set(bool isOn, bool isInit);
    // The slide time from where the knob is now to a state.
    float TimeTo(bool isOn) const;

    // A switch (track and knob) at place inside parent.
    static SettingToggleCtrl* Build(engine::Object* parent, const std::string& name, engine::Vec2 pos);
};
