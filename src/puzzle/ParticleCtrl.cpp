// Plays a particle effect placed in a scene, optionally for a limited time.
#include "puzzle/ParticleCtrl.h"

#include "engine/render/ParticleSystem.h"

void ParticleCtrl::OnEnable() { ps = gameObject()->GetComponent<engine::ParticleSystem>(); }

void ParticleCtrl::Play(float dur) {
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    if (!ps) ps = gameObject()->GetComponent<engine::ParticleSystem>();
    if (ps) ps->Play();
    // Started only after activation, since OnDisable stops every routine. A duration of -1 starts
    // no timer, and the effect stays until Stop.
    if (dur != -1) StartRoutine(StopAfter(dur));
}

engine::Routine ParticleCtrl::StopAfter(float dur) {
    co_await engine::Seconds(dur);
    gameObject()->SetActive(false);
}

void ParticleCtrl::Stop() { gameObject()->SetActive(false); }

// Stop and StopAfter both end here through deactivation, which also drops a timer still waiting.
void ParticleCtrl::OnDisable() {
    StopAllRoutines();
    if (ps) ps->Stop();
}
