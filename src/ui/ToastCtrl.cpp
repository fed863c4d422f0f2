// The notice fades with its panel and label together; a second notice restarts the timing.
#include "ui/ToastCtrl.h"

#include "engine/render/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/UiFactory.h"

using uifactory::Place;
namespace Theme = ui::Theme;

// Shows one short notice at a time through a per-scene component that callers reach by a static
// pointer. Awake registers the component, and ShowNotice forwards to it or does nothing when none
// is registered. Show sets the text, activates the panel and restarts Run, which fades in, waits,
// fades out and deactivates the panel again.
ToastCtrl* ToastCtrl::instance = nullptr;

void ToastCtrl::Awake() { instance = this; }
void ToastCtrl::OnDestroy() {
    // Another notice may have registered itself by now, and its pointer must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

void ToastCtrl::ShowNotice(const std::string& message) {
    if (instance) instance->Show(message);
}

void ToastCtrl::Show(const std::string& message) {
    if (message.empty()) return;
    if (text) text->text = message;
    if (panel) panel->gameObject()->SetActive(true);
    // The earlier Run would otherwise hide the panel in the middle of the new notice: started at 0
    // it ends at 3.5 seconds, while one shown at 3 has to last until 6.5.
    StopAllRoutines();
    (void)StartRoutine(Run());
}

engine::Routine ToastCtrl::Run() {
    const float panelAlpha = Theme::kDarkPanel.a / 255.f;
    engine::TweenArgs fade{.time = static_cast<float>(kFadeSeconds), .ease = engine::Ease::Linear};
    if (panel) engine::AlphaTween(panel, 0.f, panelAlpha, fade);
    if (text) engine::AlphaTween(text, 0.f, 1.f, fade);
    // The fades run alongside this routine, so the wait covers the fade-in as well: 3.25 seconds,
    // 3 of them at full strength.
    co_await engine::Seconds(kFadeSeconds + kShowSeconds);
    if (panel) engine::AlphaTween(panel, panelAlpha, 0.f, fade);
    if (text) engine::AlphaTween(text, 1.f, 0.f, fade);
    co_await engine::Seconds(kFadeSeconds);
    if (panel) panel->gameObject()->SetActive(false);
}

bool ToastCtrl::IsShown() const { return panel && panel->gameObject()->ActiveInHierarchy(); }

ToastCtrl* ToastCtrl::Build(engine::Object* parent) {
    // The component stays on an active holder (so it is the scene's notice from the start); its panel comes and goes.
    engine::Object* holder = uifactory::Node(parent, "toast", Place::At(0.5f, 0, {0, 420}, {960, 190}));
    auto* t = holder->AddComponent<ToastCtrl>();
    engine::Image* back = uifactory::Panel(holder, "panel", Place::Fill(), Theme::kDarkPanel, true);
    back->raycastTarget = false;
    engine::Object* o = back->gameObject();
    t->panel = back;
    t->text = uifactory::Label(o, "text", Place::Fill(), "", Theme::kFontSmall, Theme::kWhiteText,
                               engine::TextAnchor::MiddleCenter);
    t->text->rect()->Stretch(30, 10, 30, 10);
    t->text->resizeTextForBestFit = true;
    o->SetActive(false);
    return t;
}
