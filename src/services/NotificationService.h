// The platform's local notifications as the game uses them: register types, schedule, cancel all, two events.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "services/ServiceEvent.h"

enum NotificationType : int { NotificationBadge = 1, NotificationSound = 2, NotificationAlert = 4 };

// One local notification with the fields both phone platforms take.
struct LocalNotification {
    std::string body;
    int64_t fireDate = 0;        // seconds since the epoch
    int64_t repeatInterval = 0;  // seconds; 0 = fires once
    std::map<std::string, std::string> userInfo;
    std::string soundName;
    bool iosHasAction = false;
    std::string iosAlertAction;
    std::string androidContentTitle;
    std::string androidTickerText;
    std::string androidLargeIcon;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterNotificationTypes(int types) = 0;
    // Returns the id of the scheduled notification.
    virtual std::string ScheduleLocalNotification(const LocalNotification& n) = 0;
    virtual void CancelAllLocalNotifications() = 0;
    // Called once a frame (and once when the game starts); back ends that deliver due notifications do it here.
    virtual void Poll() {}

    ServiceEvent<const LocalNotification&> localNotificationReceived;
    ServiceEvent<const LocalNotification&> launchedFromLocalNotification;
};

struct RemoteMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

// Remote messages by topic.
class RemoteMessaging {
public:
    virtual ~RemoteMessaging() = default;
    virtual void SubscribeToTopic(const std::string& topic) = 0;
    virtual void UnsubscribeFromTopic(const std::string& topic) = 0;

    ServiceEvent<const std::string&> tokenReceived;
    ServiceEvent<const RemoteMessage&> messageReceived;
};
