// Resource lookup in the package data folder.
#include "engine/platform/Resources.h"

#include "engine/platform/Paths.h"

namespace engine {

// Turns a resource path into a file name under the package data folder. Find first puts the path
// through IsSafeRelativePath, then returns the first candidate, in the order of the extensions,
// that exists.
bool Resources::IsSafeRelativePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The <= grants one more round after a trailing slash, so "a/" gives an empty last part and is
    // refused.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Resources::Find(const std::string& path, const std::vector<std::string>& extensions) {
    if (!IsSafeRelativePath(path)) return "";
    std::string base = Paths::PackageDataPath() + "/" + path;
    for (const auto& ext : extensions)
        if (FileExists(base + ext)) return base + ext;
    return "";
}

}  // namespace engine
