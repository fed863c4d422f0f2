// The URL opener: xdg-open started with posix_spawn, so an address cannot become a command.
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {
bool (*g_handler)(const std::string&) = nullptr;
}

void Browser::SetHandler(bool (*h)(const std::string&)) { g_handler = h; }

bool Browser::OpenURL(const std::string& url) {
    bool ok = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("file://", 0) == 0;
    if (!ok) {
        Log::Warning("OpenURL refused -> " + url);
        return false;
    }
    if (g_handler) return g_handler(url);
    Log::Info("OpenURL -> " + url);
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::Warning("OpenURL failed: xdg-open not available");
        return false;
    }
    return true;  // not waited for: the opener runs on its own
}

}  // namespace engine
