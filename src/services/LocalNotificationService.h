// Local reminders kept in a file; a reminder that falls due while the game runs, or by its next start, is shown.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/NotificationService.h"
#include "services/ReminderScheduler.h"

class LocalNotificationService : public NotificationService {
public:
    // present(title, body) shows one due reminder and says whether it could; when it cannot, the reminder is logged.
    using Presenter = std::function<bool(const std::string& title, const std::string& body)>;
    LocalNotificationService(std::string filePath, std::function<int64_t()> clock, Presenter present);

    void RegisterNotificationTypes(int types) override { registeredTypes = types; }
    std::string ScheduleLocalNotification(const LocalNotification& n) override;
    void CancelAllLocalNotifications() override;
    // Delivers every reminder whose fire date has come, in fire-date order.
    void Poll() override;

    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    const std::vector<std::string>& ScheduledIds() const { return ids_; }
    // Every reminder scheduled from now on is also handed to the desktop's scheduler (and cancelled there too).
    void SetScheduler(std::unique_ptr<ReminderScheduler> scheduler) { scheduler_ = std::move(scheduler); }
    bool HasScheduler() const { return scheduler_ != nullptr; }
    // A due reminder that cannot be shown stays for the next chance instead of going to the log (the run that a
    // timer starts, with no game window to fall back on).
    bool keepUnshown = false;
    int registeredTypes = 0;

private:
    void Read();
    void Write() const;

    std::string path_;
    std::function<int64_t()> clock_;
    Presenter present_;
    std::vector<LocalNotification> scheduled_;
    std::vector<std::string> ids_;
    int64_t nextId_ = 1;
    bool inMemory_ = false;  // the configured file is someone else's: never written
    std::unique_ptr<ReminderScheduler> scheduler_;
};
