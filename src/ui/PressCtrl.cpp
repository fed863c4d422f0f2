// Every press schedules its own hold; a release or sliding off cancels all of them.
#include "ui/PressCtrl.h"

void PressCtrl::OnPointerDown(engine::PointerEventData&) {
    StartRoutine(HoldAfter(holdTime));
    onPointerDown.Invoke();
}

void PressCtrl::OnPointerUp(engine::PointerEventData&) {
    StopAllRoutines();
    onPointerUp.Invoke();
}

void PressCtrl::OnPointerExit(engine::PointerEventData&) { StopAllRoutines(); }

void PressCtrl::OnLongPress() { onLongPress.Invoke(); }

engine::Routine PressCtrl::HoldAfter(float seconds) {
    co_await engine::Seconds(seconds);
    OnLongPress();
}
