// Turns the desktop's locale settings into the platform's device-language value.
#pragma once

#include <functional>
#include <string_view>

// The value the platform reports for a language outside its list.
inline constexpr int kDeviceLanguageUnknown = 42;

// A locale name such as "ko_KR.UTF-8", "pt-BR" or "zh_TW" -> 0..41, or 42 when the language is not in the list.
int DeviceLanguageFromLocale(std::string_view locale);

// The first set of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG, read through getEnv so tests can feed it.
int DeviceLanguageFromEnvironment(const std::function<const char*(const char*)>& getEnv);
