// The text and language helpers of Common: table lookups in the current language and the device's start language.
#include "data/Common.h"

#include "data/DeviceLanguage.h"
#include "data/IconTextCtrl.h"
#include "data/LanguageInfo.h"
#include "data/LocalMgr.h"
#include "data/LocalTable.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

std::string Common::GetLocalText(std::string_view key) { return LocalTable::Shared().Text(key, CurrentLanguage()); }

SystemLanguage Common::GetSystemLanguage() {
    const int device = DeviceLanguageFromLocale(engine::Device::SystemLanguageCode());
    const auto language = SystemLanguageFromValue(device);
    if (language) {
        const LanguageInfo* info = FindLanguage(*language);
        if (info && info->device) return *language;
    }
    return SystemLanguage::English;
}

void Common::SetLocalText(engine::Text* label, const std::string& key) {
    if (LocalMgr::instance) {
        LocalMgr::instance->SetLocalText(label, key);
        return;
    }
    // Without the manager the label still shows its text; only a later language change will not redraw it.
    engine::Log::Warning("LocalMgr missing -> " + key);
    LocalMgr::GetText(label, key);
}

void Common::SetIconText(IconTextCtrl* iconTextCtrl) {
    if (!iconTextCtrl) return;
    if (LocalMgr::instance) {
        LocalMgr::instance->SetIconText(iconTextCtrl);
        return;
    }
    engine::Log::Warning("LocalMgr missing -> " + iconTextCtrl->localTextKey);
    LocalMgr::GetText(iconTextCtrl->text, iconTextCtrl->localTextKey);
    iconTextCtrl->SetIconAndTextPosition();
}

void Common::RemoveFromLocalizedText(engine::Text* label) {
    if (LocalMgr::instance) LocalMgr::instance->RemoveFromLocalizedText(label);
}
