// The snow that falls over every scene: one object kept across scene changes.
#include "puzzle/SnowParticleCtrl.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

void SnowParticleCtrl::Awake() {
    // Only a root object can survive a scene change.
    if (!gameObject()->Parent()) engine::Scenes::DontDestroyOnLoad(gameObject());
}

void SnowParticleCtrl::SetDrawOrder(engine::Object* snow, int order) {
    if (auto* ps = snow ? snow->GetComponent<engine::ParticleSystem>() : nullptr) ps->sortingOrder = order;
}

void SnowParticleCtrl::Place(engine::Object* snow, float cameraHalfHeight) {
    if (!snow) return;
    snow->transform.SetPosition({0, cameraHalfHeight * 1.1041666f, 0});
    const float s = cameraHalfHeight / 9.6f;
    snow->transform.localScale = {s, s, s};
}
