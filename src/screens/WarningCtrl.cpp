// The low-time warning of the rank game: its image blinks once a second while the panel is shown.
#include "screens/WarningCtrl.h"

#include "engine/render/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

void WarningCtrl::OnEnable() {
    if (!image) return;
    image->SetAlpha(0);
    StartRoutine(Blink());
}

void WarningCtrl::OnDisable() {
    StopAllRoutines();
    if (image) engine::Tweens::StopAll(image->gameObject());
}

engine::Routine WarningCtrl::Blink() {
    engine::Image* img = image;
    engine::TweenArgs fade;
    fade.time = 0.5f;
    fade.ease = engine::Ease::Linear;
    for (;;) {
        engine::AlphaTween(img, 1.0f, fade);
        co_await engine::Seconds(0.5);
        engine::AlphaTween(img, 0.0f, fade);
        co_await engine::Seconds(0.5);
    }
}
