// The text and language helpers of Common: table lookups in the current language and the device's start language.
#include "data/Common.h"

#include "data/DeviceLanguage.h"
#include "data/LanguageInfo.h"
#include "data/LocalTable.h"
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
