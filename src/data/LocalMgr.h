// Keeps which labels of the current scene show which table key, so a language change can redraw them all.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/SystemLanguage.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Text;
}
class IconTextCtrl;

class LocalMgr : public engine::Component {
public:
    static LocalMgr* instance;

    // Label -> key, for the labels drawn from the table in the current scene.
    std::vector<std::pair<engine::Weak<engine::Text>, std::string>> _localizedText;
    std::vector<engine::Weak<IconTextCtrl>> _iconTextCtrl;
    std::string currentSceneName;

    void Awake() override;
    void OnDestroy() override;

    // A language code key shows that language's own name and answers false (nothing to redraw later);
    // any other key shows its text in the current language and answers true.
    static bool GetText(engine::Text* label, const std::string& key);
    // Shows key on label and, unless key is a language code, remembers the pair (one key per label).
    void SetLocalText(engine::Text* label, const std::string& key);
    // The same for an icon label, which is then laid out.
    void SetIconText(IconTextCtrl* ctrl);
    // Redraws every remembered label and icon label in the current language.
    void ResetLocalizedText();
    // Forgets a label that now shows a text not taken from the table.
    void RemoveFromLocalizedText(engine::Text* label);
    bool IsRegistered(const engine::Text* label) const;

    // The language a label names for a text written in that language (its locale: CJK face and line rules).
    static const char* FaceHint(SystemLanguage language);

private:
    // The registries belong to one scene: the first registration in another scene starts them afresh.
    void CheckScene();
};
