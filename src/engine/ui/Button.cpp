// Button state, tint transitions and clicks.
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Turns pointer state and the interactable check into one wanted tint. The down, up, enter and
// exit handlers just set flags; Update compares the wanted tint with the goal of the current fade
// and starts a new fade when they differ. Clicks from pointers and from code both pass through
// Click, which checks the state before the listeners run.
void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    from_ = to_ = TargetTint();
    if (targetGraphic && transition == Transition::ColorTint) targetGraphic->tint = to_;
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (Object* o = gameObject(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

Color Button::TargetTint() const {
    // Disabled wins over the pointer state. A held press that has slid off the button shows the
    // normal colour.
    Color c = !IsInteractable() ? colors.disabledColor
              : (pressed_ && inside_) ? colors.pressedColor
              : inside_ ? colors.highlightedColor
                        : colors.normalColor;
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Button::Update() {
    if (!targetGraphic || transition != Transition::ColorTint) return;
    Color want = TargetTint();
    if (!(want == to_)) {
        // Starts from the tint now showing, so a change in mid-fade does not jump.
        from_ = targetGraphic->tint;
        to_ = want;
        fade_ = 0;
    }
    if (fade_ < 1) {
        // A 0.02 s frame with a 0.1 s duration adds 0.2. Unscaled time keeps fades going while
        // game time is stopped.
        fade_ = colors.fadeDuration > 0 ? std::min(1.f, fade_ + Time::unscaledDeltaTime() / colors.fadeDuration) : 1.f;
        targetGraphic->tint = Color::Lerp(from_, to_, fade_);
    } else {
        targetGraphic->tint = to_;
    }
}

void Button::OnDisable() {
    pressed_ = inside_ = false;
    if (targetGraphic && transition == Transition::ColorTint) {
        to_ = TargetTint();
        targetGraphic->tint = to_;
        fade_ = 1;
    }
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    World::Guard("Button click", [this] { onClick.Invoke(); });
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = inside_ = true; }
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Button::OnPointerClick(PointerEventData&) { Click(); }
void Button::OnPointerEnter(PointerEventData&) { inside_ = true; }
void Button::OnPointerExit(PointerEventData&) { inside_ = false; }

}  // namespace engine
