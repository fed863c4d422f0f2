// The screens' label calls, kept in one place: they all go to the localisation manager's registry.
#include "ui/LocalLabels.h"

#include "data/Common.h"
#include "data/LocalMgr.h"

std::string LocalLabels::FontHint(SystemLanguage language) { return LocalMgr::FaceHint(language); }

void LocalLabels::SetLocalText(engine::Text* label, const std::string& key) {
    if (label) Common::SetLocalText(label, key);
}

void LocalLabels::RemoveFromLocalizedText(engine::Text* label) {
    if (label) Common::RemoveFromLocalizedText(label);
}

void LocalLabels::ResetLocalizedText() {
    if (LocalMgr::instance) LocalMgr::instance->ResetLocalizedText();
}

size_t LocalLabels::Count() {
    if (!LocalMgr::instance) return 0;
    size_t n = 0;
    for (auto& [label, key] : LocalMgr::instance->_localizedText) n += static_cast<bool>(label);
    return n;
}
