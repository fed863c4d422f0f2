// One tab of the main scene's tab bar: icon and label, dimmed unless it is the page in view.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class MainMenuCtrl : public engine::Component {
public:
    engine::Button* button = nullptr;
    engine::Image* iconImg = nullptr;
    engine::Text* text = nullptr;

    // The selected tab cannot be pressed; its icon is full white and its label dark.
    void Select(bool isSelect);

    static MainMenuCtrl* Build(engine::Object* parent, const std::string& name, float x, float width,
                               const std::string& iconSprite);
};
