// Bundle data to other-game entries. The bundle is outside input: every field is checked before use.
#include "services/MoreGameCtrl.h"

#include <nlohmann/json.hpp>

#include "data/AssetMgr.h"
#include "data/Bundle.h"
#include "engine/core/Log.h"

namespace {
// Turns a template's "_info" list into game entries and hands them out through the asset manager.
// RegisterTemplateKind has to run before such a template is loaded; its callback adds the
// component and calls LoadFrom, and Entries later finds that component through AssetMgr::instance.
// An entry without an icon is dropped, while a bad description costs only itself.
constexpr size_t kMaxEntries = 64;
constexpr size_t kMaxDescs = 64;
constexpr size_t kMaxTextBytes = 4096;

std::string Str(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return {};
    return it->get<std::string>();
}
}  // namespace

int MoreGameCtrl::LoadFrom(const BundleTemplate& content) {
    // Cleared before the checks, so a template without a list leaves no old entries behind. The 0
    // returned then means nothing was skipped, not that loading worked.
    _info.clear();
    const nlohmann::json& data = content.desc.data;
    if (!data.is_object() || !data.contains("_info") || !data["_info"].is_array()) {
        engine::Log::Error("MoreGame Error -> the template has no \"_info\" list");
        return 0;
    }
    int skipped = 0;
    size_t index = 0;
    for (const auto& e : data["_info"]) {
        // The index counts skipped entries too, so the log gives the position in the bundle,
        // starting at 0.
        const std::string where = "MoreGame Error -> entry " + std::to_string(index++) + ": ";
        // The loop goes on past the limit to count the rest: 66 usable entries give 64 kept and 2
        // skipped.
        if (_info.size() >= kMaxEntries) {
            engine::Log::Error(where + "more than " + std::to_string(kMaxEntries) + " entries");
            ++skipped;
            continue;
        }
        if (!e.is_object()) {
            engine::Log::Error(where + "not an object");
            ++skipped;
            continue;
        }
        auto info = std::make_shared<MoreGameInfo>();
        info->sprite = content.SpriteAt(Str(e, "sprite"));
        if (!info->sprite) {
            engine::Log::Error(where + "no icon image \"" + Str(e, "sprite") + "\"");
            ++skipped;
            continue;
        }
        info->descSprite = content.SpriteAt(Str(e, "descSprite"));
        if (!info->descSprite) engine::Log::Warning(where + "no description image; the popup shows the icon");
        info->linkUrl_android = Str(e, "linkUrl_android");
        info->linkUrl_ios = Str(e, "linkUrl_ios");
        if (auto d = e.find("_desc"); d != e.end() && d->is_array()) {
            for (const auto& x : *d) {
                // Counts accepted descriptions only; what follows the limit is left out without a
                // log line and does not add to the result.
                if (info->_desc.size() >= kMaxDescs) break;
                if (!x.is_object()) continue;
                auto lan = SystemLanguageFromName(Str(x, "lan"));
                std::string text = Str(x, "desc");
                // An unknown language must stop here because lan is dereferenced below. A text of
                // exactly 4096 bytes still passes.
                if (!lan || text.size() > kMaxTextBytes) {
                    engine::Log::Warning(where + "description skipped (language \"" + Str(x, "lan") + "\")");
                    continue;
                }
                info->_desc.push_back({*lan, std::move(text)});
            }
        }
        _info.push_back(std::move(info));
    }
    return skipped;
}

void MoreGameCtrl::RegisterTemplateKind() {
    AssetMgr::RegisterTemplateKind("MoreGameCtrl", [](engine::Object& obj, const BundleTemplate& content) {
        obj.AddComponent<MoreGameCtrl>()->LoadFrom(content);
    });
}

std::vector<std::shared_ptr<const MoreGameInfo>> MoreGameCtrl::Entries() {
    if (!AssetMgr::instance) return {};
    MoreGameCtrl* c = AssetMgr::instance->moreGameCtrl<MoreGameCtrl>();
    // The caller gets its own list of shared pointers, so its entries stay alive when a later
    // LoadFrom clears _info.
    return c ? c->_info : std::vector<std::shared_ptr<const MoreGameInfo>>{};
}
