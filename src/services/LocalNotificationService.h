// Local reminders kept in a file; a reminder that falls due while the game runs, or by its next start, is shown.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/NotificationService.h"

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
};
