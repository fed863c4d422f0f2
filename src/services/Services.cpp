// Makes each back end from the settings when it is first needed.
#include "services/Services.h"

#include <ctime>
#include <optional>

#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "services/DesktopNotifier.h"
#include "services/FakeGameService.h"
#include "services/LocalAnalytics.h"
#include "services/LocalCloudStore.h"
#include "services/LocalGameService.h"
#include "services/LocalNotificationService.h"
#include "services/LocalRemoteMessaging.h"
#include "services/MemoryAnalytics.h"
#include "services/MemoryCloudStore.h"
#include "services/MemoryNotificationService.h"

namespace {
struct State {
    std::optional<ServiceSettings> settings;
    std::shared_ptr<GameService> game;
    std::shared_ptr<CloudStore> cloud;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<RemoteMessaging> messaging;
    std::shared_ptr<AnalyticsService> analytics;
    std::function<int64_t()> clock;
};
State& S() {
    static State s;
    return s;
}
std::function<int64_t()> ClockFn() {
    return [] { return Services::Now(); };
}
}  // namespace

const ServiceSettings& Services::Settings() {
    if (!S().settings) S().settings = ServiceSettings::Load();
    return *S().settings;
}
void Services::SetSettings(ServiceSettings s) { S().settings = std::move(s); }

GameService& Services::Game() {
    if (!S().game) {
        const ServiceSettings& set = Settings();
        if (set.gameService == "fake") {
            auto fake = std::make_shared<FakeGameService>();
            fake->signInSucceeds = !set.declineSignIn;
            S().game = fake;
        } else {
            LocalGameService::Config c;
            c.filePath = LeaderboardPath();
            c.leaderboardId = "COMPETITION";
            c.playerId = engine::Device::UniqueIdentifier();
            c.playerName = set.playerName;
            c.declineSignIn = set.declineSignIn;
            c.clock = ClockFn();
            S().game = std::make_shared<LocalGameService>(std::move(c));
        }
    }
    return *S().game;
}

CloudStore& Services::Cloud() {
    if (!S().cloud) {
        if (Settings().cloudStore == "fake") S().cloud = std::make_shared<MemoryCloudStore>();
        else S().cloud = std::make_shared<LocalCloudStore>(Settings().CloudFolder());
    }
    return *S().cloud;
}

NotificationService& Services::Notifications() {
    if (!S().notifications) {
        if (Settings().notifications == "fake") {
            S().notifications = std::make_shared<MemoryNotificationService>();
        } else {
            LocalNotificationService::Presenter present;
            if (Settings().desktopNotifications) present = &DesktopNotifier::Show;
            S().notifications = std::make_shared<LocalNotificationService>(NotificationsPath(), ClockFn(), present);
        }
    }
    return *S().notifications;
}

RemoteMessaging& Services::Messaging() {
    if (!S().messaging) S().messaging = std::make_shared<LocalRemoteMessaging>();
    return *S().messaging;
}

AnalyticsService& Services::Analytics() {
    if (!S().analytics) {
        if (Settings().analytics == "fake") S().analytics = std::make_shared<MemoryAnalytics>();
        else S().analytics = std::make_shared<LocalAnalytics>(AnalyticsPath(), ClockFn());
    }
    return *S().analytics;
}

void Services::SetGame(std::shared_ptr<GameService> s) { S().game = std::move(s); }
void Services::SetCloud(std::shared_ptr<CloudStore> s) { S().cloud = std::move(s); }
void Services::SetNotifications(std::shared_ptr<NotificationService> s) { S().notifications = std::move(s); }
void Services::SetMessaging(std::shared_ptr<RemoteMessaging> s) { S().messaging = std::move(s); }
void Services::SetAnalytics(std::shared_ptr<AnalyticsService> s) { S().analytics = std::move(s); }

int64_t Services::Now() {
    if (S().clock) return S().clock();
    return static_cast<int64_t>(std::time(nullptr));
}
void Services::SetClock(std::function<int64_t()> clock) { S().clock = std::move(clock); }

void Services::Reset() { S() = State{}; }

std::string Services::LeaderboardPath() {
    if (!Settings().leaderboardFile.empty()) return Settings().leaderboardFile;
    return engine::Paths::PersistentDataPath() + "/leaderboard.json";
}
std::string Services::NotificationsPath() { return engine::Paths::PersistentDataPath() + "/notifications.json"; }
std::string Services::AnalyticsPath() { return engine::Paths::PersistentDataPath() + "/analytics.jsonl"; }
