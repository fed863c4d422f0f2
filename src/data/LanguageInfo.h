// The 29 languages the player can choose: short code, own name, table column and device start-up rule.
#pragma once

#include <span>
#include <string_view>

#include "data/SystemLanguage.h"

struct LanguageInfo {
    SystemLanguage language;
    std::string_view code;     // short name; also the table key that shows the language's own name
    std::string_view ownName;  // shown for the language whatever the current language
    std::string_view column;   // table column whose texts are shown
    bool device;               // a device set to this language starts the game in it
};

// The 29 selectable languages, in enumeration order.
std::span<const LanguageInfo> Languages();

// The entry of a language, or nullptr when it has no code (it then shows English).
const LanguageInfo* FindLanguage(SystemLanguage language);

// The entry whose code equals code (ordinal), or nullptr.
const LanguageInfo* FindLanguageByCode(std::string_view code);

// The column shown for a language: its own, or "eng" for every language without one.
std::string_view LanguageColumn(SystemLanguage language);

// The ICU locale whose conventions a language's texts follow: numbers, dates, plural rules, line breaking, the
// CJK face ("ko_KR", "zh_Hans_CN", "pt_BR").
const char* IcuLocaleOf(SystemLanguage language);
