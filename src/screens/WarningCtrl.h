// The low-time warning of the rank game: its image blinks once a second while the panel is shown.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}

class WarningCtrl : public engine::Component {
public:
    engine::Image* image = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Blink();
};
