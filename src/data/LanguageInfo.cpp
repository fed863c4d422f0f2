// The language table of the localisation.
#include "data/LanguageInfo.h"

#include <array>

namespace {

using L = SystemLanguage;

// Hebrew and Filipino have no column of their own and show English.
constexpr std::array<LanguageInfo, 29> kLanguages = {{
    {L::Czech, "chc", "čeština", "chc", true},
    {L::Danish, "dm", "dansk", "dm", true},
    {L::English, "eng", "English", "eng", true},
    {L::Finnish, "fin", "suomi", "fin", true},
    {L::French, "frs", "français", "frs", true},
    {L::German, "ger", "Deutsch", "ger", true},
    {L::Greek, "gr", "Ελληνικά", "gr", true},
    {L::Hebrew, "hib", "עברית", "eng", false},
    {L::Hungarian, "hug", "magyar", "hug", true},
    {L::Indonesian, "indi", "Indonesia", "indi", true},
    {L::Italian, "it", "italiano", "it", true},
    {L::Japanese, "jp", "日本語", "jp", true},
    {L::Korean, "kor", "한국어", "kor", true},
    {L::Polish, "pld", "polski", "pld", true},
    {L::Portuguese, "prt", "português", "prt", true},
    {L::Russian, "ru", "русский", "ru", true},
    {L::Slovak, "slo", "slovenčina", "slo", true},
    {L::Spanish, "sp", "español", "sp", true},
    {L::Swedish, "sw", "svenska", "sw", true},
    {L::Thai, "tai", "ไทย", "tai", true},
    {L::Turkish, "tk", "Türkçe", "tk", true},
    {L::Ukrainian, "ukr", "українська", "ukr", true},
    {L::Vietnamese, "vet", "Tiếng Việt", "vet", true},
    {L::ChineseSimplified, "ch1", "简体中文", "ch1", true},
    {L::ChineseTraditional, "ch2", "繁體中文", "ch2", true},
    {L::Mal, "mal", "Melayu", "mal", false},
    {L::Pil, "pil", "Filipino", "eng", false},
    {L::Cra, "cra", "hrvatski", "cra", false},
    {L::Hin, "hin", "हिन्दी", "hin", false},
}};

}  // namespace

std::span<const LanguageInfo> Languages() { return kLanguages; }

const LanguageInfo* FindLanguage(SystemLanguage language) {
    for (const auto& info : kLanguages) {
        if (info.language == language) return &info;
    }
    return nullptr;
}

const LanguageInfo* FindLanguageByCode(std::string_view code) {
    for (const auto& info : kLanguages) {
        if (info.code == code) return &info;
    }
    return nullptr;
}

std::string_view LanguageColumn(SystemLanguage language) {
    const LanguageInfo* info = FindLanguage(language);
    return info ? info->column : std::string_view("eng");
}
