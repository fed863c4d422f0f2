// Local notifications held in memory for tests and file-less runs: what is scheduled, and how often all was cancelled.
#pragma once
#include <string>
#include <vector>

#include "services/NotificationService.h"

class MemoryNotificationService : public NotificationService {
public:
    void RegisterNotificationTypes(int types) override { registeredTypes = types; }
    std::string ScheduleLocalNotification(const LocalNotification& n) override {
        scheduled.push_back(n);
        return std::to_string(++lastId);
    }
    void CancelAllLocalNotifications() override {
        scheduled.clear();
        cancelCalls++;
    }

    int registeredTypes = 0;
    std::vector<LocalNotification> scheduled;
    int cancelCalls = 0;
    int lastId = 0;
};
