// Resources by path inside the package data folder ("Stages/brindle/brindle_0001" → a file with a known extension).
#pragma once
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    // The file for a resource path without extension, trying each extension in turn; "" when none exists
    // or when the path would leave the package data folder.
    static std::string Find(const std::string& path, const std::vector<std::string>& extensions);
    // A relative path that stays inside its folder: no "..", no absolute path, no empty parts.
    static bool IsSafeRelativePath(const std::string& path);
};

}  // namespace engine
