// Slide-in popups: one place for their timing, eases and panel fade.
#include "ui/PopupSlide.h"

#include "data/Common.h"
#include "engine/core/Object.h"
#include "engine/render/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace popupslide {

// Either argument may be null; that half of the effect is then skipped.
void Enter(engine::Object* frameRt, engine::Image* darkPanel, float panelAlpha) {
    if (darkPanel) {
        // A fade still running from a quick close would otherwise write the same alpha as this
        // one.
        engine::Tweens::StopAll(darkPanel->gameObject());
        engine::AlphaTween(darkPanel, 0.f, panelAlpha, {.time = kTime, .ease = engine::Ease::Linear});
    }
    if (frameRt) Common::MoveFromRight(frameRt, kTime, 0, 0, engine::Ease::EaseInOutBack);
}

void Exit(engine::Object* frameRt, engine::Image* darkPanel) {
    if (frameRt) Common::MoveToLeft(frameRt, kTime, 0, 0);
    if (darkPanel) {
        // Stopping Enter's fade first keeps two tweens off the panel when a popup closes while
        // still opening.
        engine::Tweens::StopAll(darkPanel->gameObject());
        engine::AlphaTween(darkPanel, 0.f, {.time = kTime, .ease = engine::Ease::Linear});
    }
}

// With the default time the switch comes as the slide ends, not while the frame is moving.
engine::Routine SetActiveAfter(engine::Object* obj, bool active, double seconds) {
    co_await engine::Seconds(seconds);
    if (obj) obj->SetActive(active);
}

}  // namespace popupslide
