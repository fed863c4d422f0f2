// Opening an address in the desktop's browser or store (xdg-open), never through a shell.
#pragma once
#include <string>

namespace engine {

class Browser {
public:
    // Opens http(s) and file addresses only; returns false for anything else. Tests install a handler.
    static bool OpenURL(const std::string& url);
    static void SetHandler(bool (*handler)(const std::string& url));
};

}  // namespace engine
