// The screens' label calls, kept in one place: they all go to the localisation manager's registry.
#include "ui/LocalLabels.h"

#include <string>
#include <utility>
#include <vector>

#include "data/Common.h"
#include "data/LocalMgr.h"
#include "engine/core/Weak.h"
#include "engine/ui/Text.h"

namespace {
// Labels made before the localisation manager exists (the title scene builds its labels before it makes the
// data manager): they are registered, and drawn, by the first redraw once the manager is there.
std::vector<std::pair<engine::Weak<engine::Text>, std::string>>& Pending() {
    static std::vector<std::pair<engine::Weak<engine::Text>, std::string>> pending;
    return pending;
}
void AdoptPending() {
    if (!LocalMgr::instance) return;
    auto pending = std::move(Pending());
    Pending().clear();
    for (auto& [label, key] : pending)
        if (engine::Text* t = label.Get()) LocalMgr::instance->SetLocalText(t, key);
}
}  // namespace

std::string LocalLabels::FontHint(SystemLanguage language) { return LocalMgr::FaceHint(language); }

void LocalLabels::SetLocalText(engine::Text* label, const std::string& key) {
    if (!label) return;
    if (!LocalMgr::instance) {
        Pending().emplace_back(label, key);
        return;
    }
    Common::SetLocalText(label, key);
}

void LocalLabels::RemoveFromLocalizedText(engine::Text* label) {
    if (label) Common::RemoveFromLocalizedText(label);
}

void LocalLabels::ResetLocalizedText() {
    AdoptPending();
    if (LocalMgr::instance) LocalMgr::instance->ResetLocalizedText();
}

size_t LocalLabels::Count() {
    if (!LocalMgr::instance) return 0;
    size_t n = 0;
    for (auto& [label, key] : LocalMgr::instance->_localizedText) n += static_cast<bool>(label);
    return n;
}
