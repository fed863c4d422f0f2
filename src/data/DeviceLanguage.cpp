// Locale name -> device-language value, the way a phone reports its language.
#include "data/DeviceLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "data/SystemLanguage.h"

namespace {

using L = SystemLanguage;

// ISO 639 language codes of the platform's list (two-letter codes and the old or three-letter aliases seen in locales).
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 50> kCodes = {{
    {"af", L::Afrikaans}, {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian},
    {"bg", L::Bulgarian}, {"ca", L::Catalan},    {"cs", L::Czech},      {"da", L::Danish},
    {"nl", L::Dutch},     {"en", L::English},    {"et", L::Estonian},   {"fo", L::Faroese},
    {"fi", L::Finnish},   {"fr", L::French},     {"de", L::German},     {"el", L::Greek},
    {"he", L::Hebrew},    {"iw", L::Hebrew},     {"hu", L::Hungarian},  {"is", L::Icelandic},
    {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},   {"ja", L::Japanese},
    {"ko", L::Korean},    {"lv", L::Latvian},    {"lt", L::Lithuanian}, {"no", L::Norwegian},
    {"nb", L::Norwegian}, {"nn", L::Norwegian},  {"pl", L::Polish},     {"pt", L::Portuguese},
    {"ro", L::Romanian},  {"ru", L::Russian},    {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
    {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak}, {"sl", L::Slovenian},
    {"es", L::Spanish},   {"sv", L::Swedish},    {"th", L::Thai},       {"tr", L::Turkish},
    {"uk", L::Ukrainian}, {"vi", L::Vietnamese}, {"ces", L::Czech},     {"deu", L::German},
    {"fra", L::French},   {"kor", L::Korean},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// "ko_KR.UTF-8" is cut to "ko_kr", then split into language "ko" and rest "kr", which gives
// Korean. Lowering the case first lets all later comparisons use lower-case literals.
int DeviceLanguageFromLocale(std::string_view locale) {
    // Drop ".codeset" and "@modifier"; split language from region or script.
    const size_t cut = locale.find_first_of(".@");
    // Without a suffix cut is npos, and substr then takes the whole name.
    const std::string name = Lower(locale.substr(0, cut));
    const size_t sep = name.find_first_of("_-");
    const std::string language = name.substr(0, sep);
    // The npos test is needed because npos + 1 wraps to 0, which would make rest the whole name.
    const std::string rest = sep == std::string::npos ? std::string() : name.substr(sep + 1);

    // Chinese has no row in kCodes, since the language code alone cannot choose between the
    // scripts.
    if (language == "zh") {
        // Script first ("zh-Hant-HK"), then the regions that write traditional characters.
        if (rest.find("hant") != std::string::npos) return static_cast<int>(L::ChineseTraditional);
        if (rest.find("hans") != std::string::npos) return static_cast<int>(L::ChineseSimplified);
        // Regions are compared whole, whereas the script is searched for, because a region may
        // follow it as in "hant-hk".
        if (rest == "tw" || rest == "hk" || rest == "mo") return static_cast<int>(L::ChineseTraditional);
        if (rest == "cn" || rest == "sg") return static_cast<int>(L::ChineseSimplified);
        // Plain "zh", or a region not named above, gets the value without a script.
        return static_cast<int>(L::Chinese);
    }
    for (const auto& [code, value] : kCodes) {
        if (code == language) return static_cast<int>(value);
    }
    // An empty locale ends up here too, as no row has an empty code.
    return kDeviceLanguageUnknown;
}

// The first variable that names a locale decides, even if its language turns out to be unknown.
// With LC_ALL "C.UTF-8" and LANG "de_DE.UTF-8", and the others unset, the result is German.
int DeviceLanguageFromEnvironment(const std::function<const char*(const char*)>& getEnv) {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // Calling an empty std::function would throw, so a missing getEnv counts as no variable
        // being set.
        const char* value = getEnv ? getEnv(variable) : nullptr;
        if (!value || !*value) continue;
        std::string_view text(value);
        // LANGUAGE may hold a priority list: "ko:en" gives "ko", while ":en" gives an empty entry
        // and moves on to LC_ALL.
        if (std::string_view(variable) == "LANGUAGE") text = text.substr(0, text.find(':'));
        if (text.empty()) continue;
        // "C" and "POSIX" name no language, so a later variable may still name one.
        if (text == "C" || text == "POSIX" || text.substr(0, 2) == "C.") continue;
        return DeviceLanguageFromLocale(text);
    }
    return kDeviceLanguageUnknown;
}
