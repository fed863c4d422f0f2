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

// A view of the constant table, not a copy; it stays valid for the whole run and keeps the table's
// order.
std::span<const LanguageInfo> Languages() { return kLanguages; }

// Returns null for a language without a row, such as Dutch or Chinese without a script, so callers
// must test the result. The pointer refers to the constant table and needs no release.
const LanguageInfo* FindLanguage(SystemLanguage language) {
    for (const auto& info : kLanguages) {
        if (info.language == language) return &info;
    }
    return nullptr;
}

// The match is exact and case-sensitive. It looks at the language's own code and not at its text
// column: "hib" finds Hebrew although its texts come from "eng", and "eng" finds only English.
const LanguageInfo* FindLanguageByCode(std::string_view code) {
    for (const auto& info : kLanguages) {
        if (info.code == code) return &info;
    }
    return nullptr;
}

// English is reached in two ways: Hebrew has a row that names "eng", while Dutch has no row and
// takes the fallback. Korean gives "kor".
std::string_view LanguageColumn(SystemLanguage language) {
    const LanguageInfo* info = FindLanguage(language);
    return info ? info->column : std::string_view("eng");
}

// Works apart from the language table and also covers languages without a row there, so a language
// added to the table needs a case here too, or it gets "en_US".
const char* IcuLocaleOf(SystemLanguage language) {
    using L = SystemLanguage;
    switch (language) {
        case L::Afrikaans: return "af_ZA";
        case L::Arabic: return "ar";
        case L::Basque: return "eu_ES";
        case L::Belarusian: return "be_BY";
        case L::Bulgarian: return "bg_BG";
        case L::Catalan: return "ca_ES";
        // With no script given, the mainland locale is used; the two Chinese values further down
        // name their script outright.
        case L::Chinese: return "zh_CN";
        case L::Czech: return "cs_CZ";
        case L::Danish: return "da_DK";
        case L::Dutch: return "nl_NL";
        case L::English: return "en_US";
        case L::Estonian: return "et_EE";
        case L::Faroese: return "fo_FO";
        case L::Finnish: return "fi_FI";
        case L::French: return "fr_FR";
        case L::German: return "de_DE";
        case L::Greek: return "el_GR";
        // Locale and text column are separate choices: Hebrew keeps its own locale here although
        // its texts are the English ones.
        case L::Hebrew: return "he_IL";
        case L::Hungarian: return "hu_HU";
        case L::Icelandic: return "is_IS";
        case L::Indonesian: return "id_ID";
        case L::Italian: return "it_IT";
        case L::Japanese: return "ja_JP";
        case L::Korean: return "ko_KR";
        case L::Latvian: return "lv_LV";
        case L::Lithuanian: return "lt_LT";
        // DeviceLanguage.cpp maps "no", "nb" and "nn" to this one value, so a Nynorsk device gets
        // the Bokmål locale as well.
        case L::Norwegian: return "nb_NO";
        case L::Polish: return "pl_PL";
        case L::Portuguese: return "pt_BR";  // the texts are Brazilian
        case L::Romanian: return "ro_RO";
        case L::Russian: return "ru_RU";
        // The script has to be spelled out, because ICU takes plain "sr" as Cyrillic.
        // DeviceLanguage.cpp maps "sh", "sr", "hr" and "bs" to this value.
        case L::SerboCroatian: return "sr_Latn_RS";
        case L::Slovak: return "sk_SK";
        case L::Slovenian: return "sl_SI";
        case L::Spanish: return "es_ES";
        case L::Swedish: return "sv_SE";
        case L::Thai: return "th_TH";
        case L::Turkish: return "tr_TR";
        case L::Ukrainian: return "uk_UA";
        case L::Vietnamese: return "vi_VN";
        case L::ChineseSimplified: return "zh_Hans_CN";
        case L::ChineseTraditional: return "zh_Hant_TW";
        case L::Mal: return "ms_MY";
        case L::Pil: return "fil_PH";
        // A device locale of "hr" does not lead here, since DeviceLanguage.cpp turns it into
        // SerboCroatian.
        case L::Cra: return "hr_HR";
        case L::Hin: return "hi_IN";
    }
    // Reached by a value that no case names. The switch has no default, so a compiler that checks
    // enum switches can point out a newly added language.
    return "en_US";
}
