// One entry of a single-choice list (the language popup): check mark, interactable flag and label colour.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ChoiceBtnCtrl : public engine::Component {
public:
    engine::Button* button = nullptr;
    engine::Image* checkIcon = nullptr;
    engine::Text* text = nullptr;
    engine::Color color_on = engine::Color(0 / 255.f, 120 / 255.f, 255 / 255.f, 1);
    engine::Color color_off = engine::Color(127 / 255.f, 127 / 255.f, 127 / 255.f, 1);

    void Set(bool isChoice);
};
