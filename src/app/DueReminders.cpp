// Shows due reminders without a window; a folder that is gone (a player who moved on) is left alone, never made.
#include "app/DueReminders.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/Paths.h"
#include "services/LocalNotificationService.h"
#include "services/Services.h"

int ShowDueReminders() {
    const std::string dir = engine::Paths::PersistentDataPath();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec) || !engine::FileExists(Services::NotificationsPath())) return 0;
    std::string why;
    const std::unique_ptr<engine::FileLock> lock = engine::FileLock::Acquire(dir + "/brindle.lock", 0, &why);
    if (!lock && why.find("held by another") != std::string::npos) return 0;
    engine::Log::SetFile(dir + "/brindle.log");
    NotificationService& n = Services::Notifications();
    if (auto* local = dynamic_cast<LocalNotificationService*>(&n)) local->keepUnshown = true;
    n.Poll();
    return 0;
}
