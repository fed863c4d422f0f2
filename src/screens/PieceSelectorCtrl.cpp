// The lock over one puzzle-size button: hidden at once, or opened with a grow, a shake and a burst.
#include "screens/PieceSelectorCtrl.h"

#include "audio/SoundMgr.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

void PieceSelectorCtrl::Unlock(bool isNeedAni) {
    if (!lockIcon || !lockIcon->ActiveInHierarchy() || !gameObject()->ActiveInHierarchy()) return;
    if (isNeedAni) StartRoutine(UnlockAni());
    else lockIcon->SetActive(false);
}

engine::Routine PieceSelectorCtrl::UnlockAni() {
    engine::TweenArgs grow;
    grow.time = 0.5f;
    grow.ease = engine::Ease::Linear;
    engine::Tweens::ScaleTo(lockIcon, {2, 2, 2}, grow);
    engine::TweenArgs shake;
    shake.time = 1.5f;
    engine::Tweens::ShakePosition(lockIcon, {0.05f, 0.05f, 0.05f}, shake);
    co_await engine::Seconds(1.0);
    engine::Tweens::StopAll(lockIcon);
    lockIcon->SetActive(false);
    if (particle) particle->Play();
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Unlock2", false, 1.0f);
}
