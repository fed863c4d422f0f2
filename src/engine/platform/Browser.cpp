// The URL opener: xdg-open started with posix_spawn, so an address cannot become a command; a thread of its own
// waits for it, so that no opener is left behind as a zombie.
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {
bool (*g_handler)(const std::string&) = nullptr;

class Launched : public BrowserLaunch {
public:
    Launched(bool settled, bool opened, double settleSeconds = 0)
        : settled_(settled), opened_(opened),
          deadline_(std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(settleSeconds))) {}
    bool Settled() const override { return settled_ || std::chrono::steady_clock::now() >= deadline_; }
    // Still running at the deadline: it has taken the address.
    bool Opened() const override { return settled_ ? opened_.load() : true; }
    void Ended(bool ok) {
        opened_ = ok;
        settled_ = true;
    }

private:
    std::atomic<bool> settled_, opened_;
    std::chrono::steady_clock::time_point deadline_;
};

bool Allowed(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("file://", 0) == 0;
}
}  // namespace

void Browser::SetHandler(bool (*h)(const std::string&)) { g_handler = h; }

bool Browser::OpenURL(const std::string& url) {
    auto l = Launch(url);
    return !l->Settled() || l->Opened();
}

std::shared_ptr<BrowserLaunch> Browser::Launch(const std::string& url, double settleSeconds) {
    if (!Allowed(url)) {
        Log::Warning("OpenURL refused -> " + url);
        return std::make_shared<Launched>(true, false);
    }
    if (g_handler) return std::make_shared<Launched>(true, g_handler(url));
    Log::Info("OpenURL -> " + url);
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::Warning("OpenURL failed: xdg-open not available");
        return std::make_shared<Launched>(true, false);
    }
    auto launch = std::make_shared<Launched>(false, false, settleSeconds);
    std::thread([pid, launch] {
        int status = 0;
        pid_t r;
        do r = ::waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
        // No logging here: the log's listeners belong to the main thread. The caller reports a failure.
        launch->Ended(r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }).detach();
    return launch;
}

}  // namespace engine
