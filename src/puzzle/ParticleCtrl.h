// Plays a particle effect placed in a scene, optionally for a limited time.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

class ParticleCtrl : public engine::Component {
public:
    engine::ParticleSystem* ps = nullptr;

    // Activates the object and plays; dur other than -1 deactivates it after dur seconds.
    void Play(float dur);
    void Stop();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine StopAfter(float dur);
};
