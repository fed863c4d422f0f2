// The lock over one puzzle-size button: hidden at once, or opened with a grow, a shake and a burst.
#include "screens/PieceSelectorCtrl.h"

#include "audio/SoundMgr.h"
#include "engine/input/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiLayout.h"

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
    // The lock sits on the interface canvas, whose units are a 1920th of the screen's height: the shake is
    // kShakeUnits of them, so it shows.
    engine::Tweens::ShakePosition(lockIcon, {kShakeUnits, kShakeUnits, 0}, shake);
    co_await engine::Seconds(1.0);
    engine::Tweens::StopAll(lockIcon);
    lockIcon->SetActive(false);
    if (particle) {
        // The burst is a world effect: it bursts where the button is on the screen.
        if (const engine::Camera* cam = engine::Camera::main) {
            const engine::Vec3 at = cam->ScreenToWorldPoint(engine::UiLayout::ScreenCenter(gameObject()));
            particle->gameObject()->transform.SetPosition({at.x, at.y, 0});
        }
        particle->Play();
    }
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Unlock2", false, 1.0f);
}
