// A label registry scoped to the active scene; labels are held weakly, so a destroyed label is simply skipped.
#include "ui/LocalLabels.h"

#include <vector>

#include "data/Common.h"
#include "data/LanguageInfo.h"
#include "data/LocalTable.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/ui/Text.h"

namespace {
struct Entry {
    engine::Weak<engine::Text> label;
    engine::Text* raw;
    std::string key;
};
struct Registry {
    std::string sceneName;
    std::vector<Entry> entries;
};
Registry& R() {
    static Registry r;
    return r;
}
void Scope() {
    const std::string name = engine::Scenes::ActiveName();
    if (name != R().sceneName) {
        R().sceneName = name;
        R().entries.clear();
    }
}
void Draw(engine::Text* label, const std::string& key) {
    label->text = Common::GetLocalText(key);
    label->language = LocalLabels::FontHint(Common::CurrentLanguage());
}
}  // namespace

std::string LocalLabels::FontHint(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Japanese: return "ja";
        case SystemLanguage::Korean: return "ko";
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::Chinese: return "zh-Hans";
        case SystemLanguage::ChineseTraditional: return "zh-Hant";
        default: return "";
    }
}

void LocalLabels::SetLocalText(engine::Text* label, const std::string& key) {
    if (!label) return;
    Scope();
    RemoveFromLocalizedText(label);
    if (const LanguageInfo* lang = FindLanguageByCode(key)) {
        label->text = std::string(lang->ownName);
        label->language = FontHint(lang->language);
        return;
    }
    // Before the start-up load the table is empty: the label waits for the redraw that follows the load.
    if (!LocalTable::Shared()._localTxt.Empty()) Draw(label, key);
    R().entries.push_back({label, label, key});
}

void LocalLabels::RemoveFromLocalizedText(engine::Text* label) {
    std::erase_if(R().entries, [label](const Entry& e) { return e.raw == label || !e.label; });
}

void LocalLabels::ResetLocalizedText() {
    Scope();
    for (const Entry& e : R().entries)
        if (engine::Text* t = e.label.Get()) Draw(t, e.key);
}

size_t LocalLabels::Count() {
    std::erase_if(R().entries, [](const Entry& e) { return !e.label; });
    return R().entries.size();
}
