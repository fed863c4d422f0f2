// The platform back ends in use, made from the services settings on first use; tests put fakes in their place.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "services/AnalyticsService.h"
#include "services/CloudStore.h"
#include "services/GameService.h"
#include "services/NotificationService.h"
#include "services/ServiceSettings.h"

class ServerClient;
class Outbox;

class Services {
public:
    static const ServiceSettings& Settings();
    static void SetSettings(ServiceSettings s);

    static GameService& Game();
    static CloudStore& Cloud();
    static NotificationService& Notifications();
    static RemoteMessaging& Messaging();
    static AnalyticsService& Analytics();

    static void SetGame(std::shared_ptr<GameService> s);
    static void SetCloud(std::shared_ptr<CloudStore> s);
    static void SetNotifications(std::shared_ptr<NotificationService> s);
    static void SetMessaging(std::shared_ptr<RemoteMessaging> s);
    static void SetAnalytics(std::shared_ptr<AnalyticsService> s);

    // The game server's connection and outbox, shared by the online back ends.
    static ServerClient& Server();
    static Outbox& ServerOutbox();
    // Once a frame with the real time in seconds: cloud changes, analytics batches, topics, the outbox.
    static void Poll(double realTime);
    // The game pauses or quits: batches and waiting posts go out now (and stay in the outbox file if they cannot).
    static void OnPause();
    // At exit: lets requests on their way (a cloud save, a score) finish, for at most maxSeconds.
    static void FinishRequests(double maxSeconds);

    // Wall-clock seconds since the epoch, as the reminders and the leaderboard stamp them; tests set a fixed clock.
    static int64_t Now();
    static void SetClock(std::function<int64_t()> clock);

    // Forgets every back end, the settings and the clock (tests; a changed persistent folder).
    static void Reset();

    // The leaderboard file, the reminder file and the analytics log of the local back ends.
    static std::string LeaderboardPath();
    static std::string NotificationsPath();
    static std::string AnalyticsPath();
};
