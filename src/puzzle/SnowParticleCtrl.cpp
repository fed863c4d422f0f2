// The snow that falls over every scene: one object kept across scene changes.
#include "puzzle/SnowParticleCtrl.h"

#include "engine/core/Scene.h"

void SnowParticleCtrl::Awake() {
    // Only a root object can survive a scene change.
    if (!gameObject()->Parent()) engine::Scenes::DontDestroyOnLoad(gameObject());
}

void SnowParticleCtrl::Place(engine::Object* snow, float cameraHalfHeight) {
    if (!snow) return;
    snow->transform.SetPosition({0, cameraHalfHeight * 1.1041666f, 0});
    const float s = cameraHalfHeight / 9.6f;
    snow->transform.localScale = {s, s, s};
}
