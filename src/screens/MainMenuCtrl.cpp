// Tab states: the label colours are the scene's HTML colours "#18191eff" and "#a0a2a8ff".
#include "screens/MainMenuCtrl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/UiFactory.h"

using uifactory::Place;
namespace Theme = ui::Theme;

void MainMenuCtrl::Select(bool isSelect) {
    if (button) button->interactable = !isSelect;
    if (iconImg) iconImg->color = engine::Color(1, 1, 1, isSelect ? 1.f : 0.5f);
    if (text) text->color = isSelect ? engine::Color(0x18 / 255.f, 0x19 / 255.f, 0x1e / 255.f, 1)
                                     : engine::Color(0xa0 / 255.f, 0xa2 / 255.f, 0xa8 / 255.f, 1);
}

MainMenuCtrl* MainMenuCtrl::Build(engine::Object* parent, const std::string& name, float x, float width,
                                  const std::string& iconSprite) {
    engine::Image* back = uifactory::MakeImage(parent, name, Place::At(0, 0.5f, {x, 0}, {width, Theme::kTabBarHeight}),
                                               "", Theme::kSurface);
    auto* tab = back->gameObject()->AddComponent<MainMenuCtrl>();
    tab->button = back->gameObject()->AddComponent<engine::Button>();
    tab->button->targetGraphic = back;
    // A selected tab is not interactable: it must not look greyed out for that.
    tab->button->colors.disabledColor = engine::Color(1, 1, 1, 1);
    // The icon is a white glyph; its backing disc carries the theme colour so that white reads on the bar.
    engine::Image* disc = uifactory::MakeImage(back->gameObject(), "iconBack", Place::At(0.5f, 1, {0, -62}, {92, 92}),
                                               "dot", Theme::kPrimary);
    disc->raycastTarget = false;
    tab->iconImg = uifactory::MakeImage(disc->gameObject(), "icon", Place::Fill(), iconSprite, Theme::kWhiteText);
    tab->iconImg->rect()->Stretch(16, 16, 16, 16);
    tab->iconImg->raycastTarget = false;
    tab->text = uifactory::Label(back->gameObject(), "text", Place::At(0.5f, 0, {0, 40}, {width - 16, 56}), "",
                                 Theme::kFontSmall, Theme::kGrayText, engine::TextAnchor::MiddleCenter, true);
    return tab;
}
