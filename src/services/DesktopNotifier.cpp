// Desktop notifications through libnotify, only when a session bus is there to carry them.
#include "services/DesktopNotifier.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

extern char** environ;

#ifdef BRINDLE_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

// Without a session bus, libnotify would try to start one; a headless run must not.
bool DesktopNotifier::HasSessionBus() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return run && *run && std::filesystem::exists(std::string(run) + "/bus", ec);
}

namespace {
// notify-send, waited for at most five seconds; its words go as they are, never through a shell.
bool NotifySend(const std::string& title, const std::string& body) {
    const char* argv[] = {"notify-send", "--app-name=Brindle Puzzle", "--icon=org.brindlepuzzle.Brindle", "--",
                          title.c_str(), body.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0) return false;
        ::usleep(50 * 1000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

bool LibNotify(const std::string& title, const std::string& body) {
#ifdef BRINDLE_HAVE_LIBNOTIFY
    static bool ready = notify_init("Brindle Puzzle");
    if (!ready) return false;
    NotifyNotification* n = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    GError* error = nullptr;
    bool shown = notify_notification_show(n, &error);
    if (error) {
        engine::Log::Warning(std::string("Notification Error -> ") + error->message);
        g_error_free(error);
    }
    g_object_unref(G_OBJECT(n));
    return shown;
#else
    (void)title;
    (void)body;
    return false;
#endif
}
}  // namespace

bool DesktopNotifier::Show(const std::string& title, const std::string& body) {
    if (!HasSessionBus()) return false;
    return LibNotify(title, body) || NotifySend(title, body);
}
