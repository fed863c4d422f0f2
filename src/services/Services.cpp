// Makes each back end from the settings when it is first needed.
#include "services/Services.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <optional>

#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Web.h"
#include "services/DesktopNotifier.h"
#include "services/FakeGameService.h"
#include "services/LocalAnalytics.h"
#include "services/LocalCloudStore.h"
#include "services/LocalGameService.h"
#include "services/LocalNotificationService.h"
#include "services/ReminderScheduler.h"
#include "services/LocalRemoteMessaging.h"
#include "services/MemoryAnalytics.h"
#include "services/MemoryCloudStore.h"
#include "services/MemoryNotificationService.h"
#include "services/online/OnlineAnalytics.h"
#include "services/online/OnlineCloudStore.h"
#include "services/online/OnlineGameService.h"
#include "services/online/OnlineRemoteMessaging.h"
#include "services/online/Outbox.h"
#include "services/online/ServerClient.h"
#include "services/CloudData.h"

namespace {
// Holds one process-wide set of back ends and makes each on first use from the settings. An
// accessor fills its slot in the shared State when it is empty, so a substitute put in by a Set
// call is returned instead of a new object. Online back ends share one ServerClient, and the
// online game service and analytics also share one Outbox built on it. Poll and OnPause work on
// what already exists, and Reset empties everything so that the next access starts over.
struct State {
    std::optional<ServiceSettings> settings;
    std::shared_ptr<GameService> game;
    std::shared_ptr<CloudStore> cloud;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<RemoteMessaging> messaging;
    std::shared_ptr<AnalyticsService> analytics;
    std::function<int64_t()> clock;
    // The game server's connection, shared by every online back end; made when the first one is.
    std::shared_ptr<ServerClient> server;
    std::shared_ptr<Outbox> outbox;
    std::shared_ptr<OnlineAnalytics> onlineAnalytics;
    std::shared_ptr<OnlineRemoteMessaging> onlineMessaging;
};
State& S() {
    static State s;
    return s;
}
std::function<int64_t()> ClockFn() {
    // The call goes through Now each time, so a clock set later also reaches back ends made
    // earlier.
    return [] { return Services::Now(); };
}
}  // namespace

// The files are read on first use, unless SetSettings came before. The reference points into
// State, so it must not be kept across a Reset.
const ServiceSettings& Services::Settings() {
    if (!S().settings) S().settings = ServiceSettings::Load();
    return *S().settings;
}
// Back ends already made keep what they were made with. To switch them, call Reset first and then
// this, because Reset clears the settings too.
void Services::SetSettings(ServiceSettings s) { S().settings = std::move(s); }

ServerClient& Services::Server() {
    // The address, the name and the token path are taken once, when the client is made; later
    // changes to the settings do not reach it.
    if (!S().server) {
        const ServiceSettings& set = Settings();
        ServerClient::Config c;
        c.baseUrl = set.serverUrl;
        c.deviceId = engine::Device::UniqueIdentifier();
        c.playerName = set.playerName.empty() ? LocalGameService::OsUserName() : set.playerName;
        c.tokenPath = engine::Paths::PersistentDataPath() + "/server-token.json";
        c.clock = ClockFn();
        S().server = std::make_shared<ServerClient>(std::move(c));
    }
    return *S().server;
}

Outbox& Services::ServerOutbox() {
    if (!S().outbox) {
        // Called for its effect: it fills the server slot that the next line dereferences.
        Server();
        S().outbox = std::make_shared<Outbox>(*S().server, engine::Paths::PersistentDataPath() + "/outbox.json");
    }
    return *S().outbox;
}

// The slots are tested directly instead of going through the accessors, so polling does not create
// a back end that nobody has asked for.
void Services::Poll(double realTime) {
    State& s = S();
    if (s.cloud) s.cloud->Poll(realTime);
    if (s.onlineAnalytics) s.onlineAnalytics->Poll(realTime);
    if (s.onlineMessaging) s.onlineMessaging->Poll(realTime);
    if (s.outbox) s.outbox->Poll(realTime);
}

void Services::OnPause() {
    State& s = S();
    // Analytics goes first because its flush moves the batch into the outbox, which is flushed
    // next. In the other order that batch would miss this flush.
    if (s.onlineAnalytics) s.onlineAnalytics->Flush();
    if (s.outbox) s.outbox->Flush();
}

void Services::FinishRequests(double maxSeconds) {
    if (engine::Web::Pending() == 0) return;
    // A cloud copy saved or a score posted just before quitting should still arrive: give the requests on their
    // way a moment, never more.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    // The steady clock is not moved by changes to the system time. With 5 ms between checks, a
    // limit of 0.5 seconds allows about 100 rounds.
    while (engine::Web::Pending() > 0 && std::chrono::steady_clock::now() < end) {
        engine::Web::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

GameService& Services::Game() {
    if (!S().game) {
        const ServiceSettings& set = Settings();
        if (set.gameService == "online") {
            // This fills the server slot as well as the outbox slot, so both pointers passed below
            // are set.
            ServerOutbox();
            S().game = std::make_shared<OnlineGameService>(S().server, S().outbox, set.declineSignIn);
        } else if (set.gameService == "fake") {
            auto fake = std::make_shared<FakeGameService>();
            // The setting says that the player declines, the fake says that signing in works,
            // hence the negation.
            fake->signInSucceeds = !set.declineSignIn;
            S().game = fake;
        } else {
            // "local" ends up here, and so would a name other than "online" or "fake" put in
            // through SetSettings, which does not check names.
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
        if (Settings().cloudStore == "online") {
            // Called to fill the server slot before the pointer is copied into the store.
            Server();
            S().cloud = std::make_shared<OnlineCloudStore>(
                S().server, std::vector<std::string>{std::string(ToName(CLOUD_DATA::BrindlePuzzle_userData)),
                                                     std::string(ToName(CLOUD_DATA::BrindlePuzzle_ingData))});
        } else if (Settings().cloudStore == "fake") S().cloud = std::make_shared<MemoryCloudStore>();
        else S().cloud = std::make_shared<LocalCloudStore>(Settings().CloudFolder());
    }
    return *S().cloud;
}

NotificationService& Services::Notifications() {
    if (!S().notifications) {
        // Only "fake" is told apart: "online" gets the local service too, and makes its difference
        // in Messaging.
        if (Settings().notifications == "fake") {
            S().notifications = std::make_shared<MemoryNotificationService>();
        } else {
            // This stays empty when desktop notifications are switched off, and then no scheduler
            // is set either.
            LocalNotificationService::Presenter present;
            if (Settings().desktopNotifications) present = &DesktopNotifier::Show;
            auto local = std::make_shared<LocalNotificationService>(NotificationsPath(), ClockFn(), present);
            // While the game is closed the desktop's scheduler brings them, when this desktop has one.
            if (Settings().desktopNotifications)
                local->SetScheduler(ReminderScheduler::ForThisDesktop(engine::Paths::PersistentDataPath()));
            S().notifications = std::move(local);
        }
    }
    return *S().notifications;
}

RemoteMessaging& Services::Messaging() {
    if (!S().messaging) {
        if (Settings().notifications == "online") {
            Server();
            // One object goes into two slots: messaging serves the callers through the general
            // interface, while onlineMessaging gives Poll the concrete type.
            S().onlineMessaging = std::make_shared<OnlineRemoteMessaging>(S().server);
            S().messaging = S().onlineMessaging;
        } else {
            // Both "local" and "fake" come here.
            S().messaging = std::make_shared<LocalRemoteMessaging>();
        }
    }
    return *S().messaging;
}

AnalyticsService& Services::Analytics() {
    if (!S().analytics) {
        if (Settings().analytics == "online") {
            ServerOutbox();
            // The concrete pointer is kept beside the general one because Poll, OnPause and Reset
            // need it to send the collected batch on.
            S().onlineAnalytics = std::make_shared<OnlineAnalytics>(S().outbox, ClockFn());
            S().analytics = S().onlineAnalytics;
        } else if (Settings().analytics == "fake") S().analytics = std::make_shared<MemoryAnalytics>();
        else S().analytics = std::make_shared<LocalAnalytics>(AnalyticsPath(), ClockFn());
    }
    return *S().analytics;
}

// Passing null empties the slot, so the next Game call makes a back end from the settings again.
// The setters below work the same way for their accessors.
void Services::SetGame(std::shared_ptr<GameService> s) { S().game = std::move(s); }
void Services::SetCloud(std::shared_ptr<CloudStore> s) { S().cloud = std::move(s); }
void Services::SetNotifications(std::shared_ptr<NotificationService> s) { S().notifications = std::move(s); }
void Services::SetMessaging(std::shared_ptr<RemoteMessaging> s) { S().messaging = std::move(s); }
void Services::SetAnalytics(std::shared_ptr<AnalyticsService> s) { S().analytics = std::move(s); }

int64_t Services::Now() {
    // A clock that was set replaces the system time for everything that asks Now; both count in
    // seconds.
    if (S().clock) return S().clock();
    return static_cast<int64_t>(std::time(nullptr));
}
// An empty function brings the system time back.
void Services::SetClock(std::function<int64_t()> clock) { S().clock = std::move(clock); }

void Services::Reset() {
    // The analytics batch goes to the outbox (and its file) before both are forgotten.
    if (S().onlineAnalytics) S().onlineAnalytics->Flush();
    // This also drops the settings and the clock. References handed out by the accessors must not
    // be used afterwards, while a shared pointer held elsewhere keeps its object alive.
    S() = State{};
}

std::string Services::LeaderboardPath() {
    // A configured path is returned exactly as written, without the data folder in front, so
    // several profiles can name one file.
    if (!Settings().leaderboardFile.empty()) return Settings().leaderboardFile;
    return engine::Paths::PersistentDataPath() + "/leaderboard.json";
}
std::string Services::NotificationsPath() { return engine::Paths::PersistentDataPath() + "/notifications.json"; }
std::string Services::AnalyticsPath() { return engine::Paths::PersistentDataPath() + "/analytics.jsonl"; }
