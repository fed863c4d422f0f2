// Desktop notifications through libnotify, only when a session bus is there to carry them.
#include "services/DesktopNotifier.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

#ifdef BRINDLE_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace {
// Without a session bus, libnotify would try to start one; a headless run must not.
bool HasSessionBus() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return run && *run && std::filesystem::exists(std::string(run) + "/bus", ec);
}
}  // namespace

bool DesktopNotifier::Show(const std::string& title, const std::string& body) {
#ifdef BRINDLE_HAVE_LIBNOTIFY
    if (!HasSessionBus()) return false;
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
