// Facts about the device: a stable unique identifier, the system language, the app version, screen and safe area.
#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Device {
public:
    // Made once and kept in "device-id" in the persistent folder, so it is the same across runs.
    static std::string UniqueIdentifier();
    // The language part of LANGUAGE / LC_ALL / LC_MESSAGES / LANG ("ko_KR.UTF-8" → "ko", "zh_TW" → "zh-TW");
    // "en" when none is set. Overridable for tests.
    static std::string SystemLanguageCode();
    static void SetSystemLanguageCode(const std::string& code);
    static std::string AppVersion();
    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 s);
    // The safe area in screen pixels (lower-left origin); the whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(Rect r);
    static void ClearSafeArea();
    static void ResetForTests();
};

}  // namespace engine
