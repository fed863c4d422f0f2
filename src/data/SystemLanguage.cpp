// Name <-> value conversion of the language enumeration.
#include "data/SystemLanguage.h"

#include <array>

namespace {

// Indexed by value; the one name per value that is written.
constexpr std::array<std::string_view, kSystemLanguageCount> kNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
    "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German",
    "Greek", "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean",
    "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Mal", "Pil", "Cra", "Hin",
};

}  // namespace

// Converts between language values and stored names through kNames, where a value is the index of
// its name. Writing looks the name up by index and reading searches the table, so the order of the
// table must match the enumeration.
std::string_view SystemLanguageName(SystemLanguage language) {
    const int v = static_cast<int>(language);
    if (v < 0 || v >= kSystemLanguageCount) return {};
    return kNames[static_cast<size_t>(v)];
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    // The table holds one name per value, so the old spelling needs its own test; it gives 18, as
    // "Hungarian" does.
    if (name == "Hugarian") return SystemLanguage::Hungarian;
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

std::optional<SystemLanguage> SystemLanguageFromValue(int value) {
    // Checked before the cast: 45 passes, while 46 and -1 give nothing.
    if (value < 0 || value >= kSystemLanguageCount) return std::nullopt;
    return static_cast<SystemLanguage>(value);
}
