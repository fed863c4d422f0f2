// The lock over one puzzle-size button: hidden at once, or opened with a grow, a shake and a burst.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

class PieceSelectorCtrl : public engine::Component {
public:
    engine::Object* lockIcon = nullptr;
    engine::ParticleSystem* particle = nullptr;
    // How far the lock shakes, in canvas units.
    static constexpr float kShakeUnits = 9;

    // Only a shown lock on an active button opens; without animation it disappears at once.
    void Unlock(bool isNeedAni);

private:
    engine::Routine UnlockAni();
};
