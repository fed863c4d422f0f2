// The settings screen: sound, music and notification switches, the language, cloud save and load, and the maker's
// other games. The main scene's settings page and the game scene's settings popup both hold one.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/SystemLanguage.h"
#include "engine/core/Component.h"
#include "engine/core/OwnedHook.h"

namespace engine {
class Button;
class ScrollRect;
class Text;
}  // namespace engine
class ConfirmPopupCtrl;
class LanguagePopupCtrl;
class SettingToggleCtrl;

class SettingCtrl : public engine::Component {
public:
    // Set in the scene.
    engine::Button* soundBtn = nullptr;
    SettingToggleCtrl* soundToggle = nullptr;
    engine::Button* pushBtn = nullptr;
    SettingToggleCtrl* pushToggle = nullptr;
    engine::Button* languageBtn = nullptr;
    engine::Text* languageText = nullptr;
    engine::Button* bgmBtn = nullptr;
    engine::Text* bgmText = nullptr;
    engine::Button* saveBtn = nullptr;
    engine::Button* loadBtn = nullptr;
    engine::Text* savedDataText = nullptr;
    LanguagePopupCtrl* languagePopupCtrl = nullptr;
    // Makes one other-games entry under a parent (the entry template).
    std::function<engine::Object*(engine::Object* parent)> moreGameItemPrefab;
    engine::Object* moreGameParent = nullptr;
    std::vector<engine::Object*> _contentRt;  // the sections in order; the last is the other-games section
    engine::Object* contentParentRt = nullptr;
    engine::ScrollRect* scroll = nullptr;
    // The scene's confirmation popup (the cloud questions).
    ConfirmPopupCtrl* confirmPopupCtrl = nullptr;
    // Labels of the screen and their table keys, drawn when the screen is set up.
    std::vector<std::pair<engine::Text*, std::string>> _localLabel;

    bool isInit = false;

    // While this answers true (the main scene's page strip is being dragged) the buttons do nothing.
    static engine::OwnedHook<bool()> isInputBlocked;

    void OnEnable() override;
    void OnDestroy() override;

    void Init();
    void SetButtonListener(engine::Button* btn, std::function<void()> cb);
    void SwitchSound(bool isInit);
    void SwitchPush(bool isInit);
    void SwitchBgm(bool isInit);
    void SetLanguageText();
    void SetMoreGame();
    void SaveDataToCloud();
    void LoadDataFromCloud();
    void SetSavedDataInfo();

    // Height of the other-games section for n entries (three to a row, 334 units a row, 60 for its caption).
    static float MoreGameSectionHeight(int n);
    // The table key naming a language on the language button ("" for a language without one).
    static std::string LanguageKey(SystemLanguage language);

    // The screen's objects filling parent: a scroll view of sections. The language popup is built under
    // popupParent (a full-screen layer above the page).
    static SettingCtrl* Build(engine::Object* parent, engine::Object* popupParent);

private:
    engine::Routine InitWhenLoaded();
    void ShowQuestion(const std::string& content, const std::string& yes, const std::string& no,
                      std::function<void()> cb);
};
