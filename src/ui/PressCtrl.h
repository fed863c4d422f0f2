// Turns pointer input on a control into pressed, released and held (after holdTime seconds).
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

class PressCtrl : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerExitHandler {
public:
    float holdTime = 1.0f;
    engine::UiEvent<> onLongPress, onPointerDown, onPointerUp;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnLongPress();

private:
    engine::Routine HoldAfter(float seconds);
};
