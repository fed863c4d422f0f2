// The chosen entry shows its check mark and cannot be pressed again.
#include "ui/ChoiceBtnCtrl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ChoiceBtnCtrl::Set(bool isChoice) {
    if (checkIcon) checkIcon->color = engine::Color(1, 1, 1, isChoice ? 1.f : 0.f);
    if (button) button->interactable = !isChoice;
    if (text) text->color = isChoice ? color_on : color_off;
}
