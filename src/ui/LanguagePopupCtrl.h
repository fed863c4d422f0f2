// The language chooser: one entry per language in its own name, a confirm button that switches the game's
// language and redraws the scene's texts, and a close button.
#pragma once

#include <functional>
#include <vector>

#include "data/SystemLanguage.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine
class ChoiceBtnCtrl;

class LanguagePopupCtrl : public engine::Component {
public:
    // Set in the scene.
    std::vector<ChoiceBtnCtrl*> _choiceBtn;
    std::vector<SystemLanguage> _language;  // one per entry of _choiceBtn
    engine::Button* confirmBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Object* contentRt = nullptr;
    engine::ScrollRect* scroll = nullptr;  // the list's scroll view (contentRt is its content)
    engine::Object* frameRt = nullptr;
    engine::Image* darkPanel = nullptr;
    engine::Object* backkeyLocker = nullptr;
    // The settings screen's language label, and what else the scene redraws after a change (its saved-date line,
    // the main scene's title).
    engine::Text* languageText = nullptr;
    std::function<void()> onLanguageChanged;

    SystemLanguage choiceLanguage = SystemLanguage::English;
    bool isInit = false;
    bool isHide = true;

    void Init();
    void ChoiceLanguage(SystemLanguage language);
    // Scrolls the list so that the entry of language sits in the middle of the view (clamped at the ends).
    void ScrollTo(SystemLanguage language);
    void Hide();
    void SetLanguege();
    void SetLanguageText();

    void OnEnable() override;
    void OnDisable() override;

private:
    float panelAlpha_ = -1;
};
