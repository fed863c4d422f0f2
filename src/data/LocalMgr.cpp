// Label registry of the localisation: fills labels from the table and redraws them after a language change.
#include "data/LocalMgr.h"

#include <algorithm>

#include "data/Common.h"
#include "data/IconTextCtrl.h"
#include "data/LanguageInfo.h"
#include "data/LocalTable.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

LocalMgr* LocalMgr::instance = nullptr;

void LocalMgr::Awake() { instance = this; }

void LocalMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const char* LocalMgr::FaceHint(SystemLanguage language) { return IcuLocaleOf(language); }

bool LocalMgr::GetText(engine::Text* label, const std::string& key) {
    if (!label) return false;
    if (const LanguageInfo* info = FindLanguageByCode(key)) {
        label->text = std::string(info->ownName);
        label->language = FaceHint(info->language);
        return false;
    }
    // A table text is in the player's language, which labels follow unless told otherwise.
    label->text = Common::GetLocalText(key);
    label->language.clear();
    return true;
}

void LocalMgr::CheckScene() {
    const std::string scene = engine::Scenes::ActiveName();
    if (scene == currentSceneName) return;
    currentSceneName = scene;
    _localizedText.clear();
    _iconTextCtrl.clear();
}

bool LocalMgr::IsRegistered(const engine::Text* label) const {
    return std::any_of(_localizedText.begin(), _localizedText.end(),
                       [label](const auto& entry) { return entry.first.Get() == label; });
}

void LocalMgr::SetLocalText(engine::Text* label, const std::string& key) {
    if (!label) return;
    CheckScene();
    // Before the start-up load has filled the table the label is only kept: the redraw at the end of the
    // load shows its text.
    if (LocalTable::Shared()._localTxt.Empty() && !FindLanguageByCode(key)) {
        label->text.clear();
    } else if (!GetText(label, key)) {
        return;
    }
    for (auto& entry : _localizedText) {
        if (entry.first.Get() == label) {
            entry.second = key;
            return;
        }
    }
    _localizedText.emplace_back(label, key);
}

void LocalMgr::SetIconText(IconTextCtrl* ctrl) {
    if (!ctrl) return;
    CheckScene();
    if (GetText(ctrl->text, ctrl->localTextKey)) {
        const bool listed = std::any_of(_iconTextCtrl.begin(), _iconTextCtrl.end(),
                                        [ctrl](const auto& weak) { return weak.Get() == ctrl; });
        if (!listed) _iconTextCtrl.emplace_back(ctrl);
    }
    ctrl->SetIconAndTextPosition();
}

void LocalMgr::ResetLocalizedText() {
    // Labels destroyed since they registered (a popup built and thrown away) simply drop out.
    std::erase_if(_localizedText, [](const auto& entry) { return !entry.first; });
    std::erase_if(_iconTextCtrl, [](const auto& weak) { return !weak; });
    for (auto& [label, key] : _localizedText) {
        label->text = Common::GetLocalText(key);
        label->language.clear();
    }
    for (auto& weak : _iconTextCtrl) {
        IconTextCtrl* ctrl = weak.Get();
        if (ctrl->text) {
            ctrl->text->text = Common::GetLocalText(ctrl->localTextKey);
            ctrl->text->language.clear();
        }
        ctrl->SetIconAndTextPosition();
    }
}

void LocalMgr::RemoveFromLocalizedText(engine::Text* label) {
    std::erase_if(_localizedText, [label](const auto& entry) { return entry.first.Get() == label; });
}
