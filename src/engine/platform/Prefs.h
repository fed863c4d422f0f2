// The key-value preference store (int, float, text), kept as a JSON file in the persistent folder.
#pragma once
#include <string>

namespace engine {

class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Reads the file again (after the persistent folder changed, or in tests).
    static void Reload();
    // The file: "prefs.json" in the persistent folder.
    static std::string FilePath();
};

}  // namespace engine
