// A pressable element: click listeners, an interactable flag and a colour tint per state on its target graphic.
#pragma once
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Graphic* targetGraphic = nullptr;  // the graphic on the same object when not set
    UiEvent<> onClick;

    // Clicks as a tap would: listeners run when the button is active and interactable.
    void Click();
    // Interactable, and no canvas group above it forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_ && inside_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

private:
    Color TargetTint() const;
    bool pressed_ = false, inside_ = false;
    Color from_{1, 1, 1, 1};
    Color to_{1, 1, 1, 1};
    float fade_ = 1;
};

}  // namespace engine
