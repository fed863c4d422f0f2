// The game's language enumeration (46 values) and its conversion to and from the stored names.
#pragma once

#include <optional>
#include <string_view>

// Values 0 to 41 follow the platform's device-language list; 42 to 45 are the game's own.
enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Hugarian = 18,  // old spelling kept so that stored names written with it still read back
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Mal = 42,  // Malay
    Pil = 43,  // Filipino
    Cra = 44,  // Croatian
    Hin = 45,  // Hindi
};

inline constexpr int kSystemLanguageCount = 46;

// The name written to the preferences; value 18 is written as "Hungarian". "" for a value outside the enumeration.
std::string_view SystemLanguageName(SystemLanguage language);

// Reads a stored name back (exact, case-sensitive); both "Hungarian" and "Hugarian" give Hungarian.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

// The enumeration value of a raw number, or nothing when it is not one of the 46.
std::optional<SystemLanguage> SystemLanguageFromValue(int value);
