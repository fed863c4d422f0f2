// Reminders at 1, 3 and 4 days after the game goes away, cancelled when it comes back; topic "kor" or "eng".
#include "services/PushMgr.h"

#include "services/DesktopNotifier.h"

#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "services/DesktopNotifier.h"
#include "services/FirebaseMgr.h"
#include "services/Services.h"

// Schedules local reminders when the game is paused and keeps a remote topic subscribed to match
// the language. Awake places a callback in DataMgr, and Init, reached through it, adds the message
// listeners once, subscribes and cancels pending reminders. From then on OnApplicationPause
// cancels and reschedules, and SwitchPush applies a change of the setting. The setting, language
// and texts come through the static hooks, and the subscribed topic is stored in the preferences
// so that it can be dropped later.
PushMgr* PushMgr::instance = nullptr;
PushMgr::Hooks PushMgr::hooks;

namespace {
const char* kTopicKey = "topic";

bool AnalyticsAvailable() { return FirebaseMgr::instance && FirebaseMgr::instance->isAvailable; }

// The data manager's settings and texts; before it exists, the preferences it keeps them in.
PushMgr::Hooks DefaultHooks() {
    PushMgr::Hooks h;
    h.isPushOn = [] {
        if (DataMgr::instance) return DataMgr::instance->isPushOn;
        return engine::Prefs::GetInt("isPushOn", 1) == 1;
    };
    h.isKorean = [] {
        if (DataMgr::instance) return DataMgr::instance->language == SystemLanguage::Korean;
        // A stored choice wins over the system language: "English" stored on a Korean system gives
        // false.
        std::string lang = engine::Prefs::GetString("language", "");
        if (!lang.empty()) return lang == "Korean";
        return Common::CurrentLanguage() == SystemLanguage::Korean;
    };
    h.localText = [](const std::string& key) { return Common::GetLocalText(key); };
    return h;
}

struct Reminder {
    int32_t days;
    const char* textKey;
};
// The last reminder comes on the fourth day although its text speaks of a week.
constexpr Reminder kSchedule[] = {{1, "push_1day"}, {3, "push_3day"}, {4, "push_7day"}};
}  // namespace

void PushMgr::ResetHooks() { hooks = DefaultHooks(); }

void PushMgr::Awake() {
    instance = this;
    // Hooks set before Awake are kept; isPushOn stands for the whole set in this test.
    if (!hooks.isPushOn) ResetHooks();
    // Looks instance up when called, so it holds no pointer to this component.
    DataMgr::pushMgrInit = [] {
        if (PushMgr::instance) PushMgr::instance->Init();
    };
    Services::Notifications().RegisterNotificationTypes(NotificationBadge | NotificationSound | NotificationAlert);
}

void PushMgr::OnEnable() {
    NotificationService& n = Services::Notifications();
    receivedId_ = n.localNotificationReceived.Add([](const LocalNotification& note) {
        auto it = note.userInfo.find("data");
        engine::Log::Info("Recv LocalNotification UserInfo -> " + (it == note.userInfo.end() ? std::string() : it->second));
    });
    launchedId_ = n.launchedFromLocalNotification.Add([](const LocalNotification&) {});
    // Reminders that fell due while the game was away are shown now, before start-up cancels the rest.
    n.Poll();
}

void PushMgr::OnDisable() {
    NotificationService& n = Services::Notifications();
    n.localNotificationReceived.Remove(receivedId_);
    n.launchedFromLocalNotification.Remove(launchedId_);
}

void PushMgr::OnDestroy() {
    // The messaging listeners exist only if Init got as far as adding them.
    if (isInit) {
        Services::Messaging().tokenReceived.Remove(tokenId_);
        Services::Messaging().messageReceived.Remove(messageId_);
    }
    if (instance == this) {
        instance = nullptr;
        DataMgr::pushMgrInit = nullptr;
    }
}

void PushMgr::Update() { Services::Notifications().Poll(); }

void PushMgr::OnApplicationPause(bool paused) {
    if (!isInit) return;
    // Cancelling first in both directions keeps repeated pauses from piling up reminders, and the
    // days count from the latest pause.
    SetPush(false);
    if (paused) SetPush(true);
}

void PushMgr::ShowRemoteMessage(const RemoteMessage& msg) {
    auto field = [&msg](const char* name) {
        auto it = msg.data.find(name);
        return it == msg.data.end() ? std::string() : it->second;
    };
    std::string body = field("body");
    if (body.empty()) return;
    std::string title = field("title");
    if (title.empty()) title = hooks.localText ? hooks.localText("title") : "Brindle Puzzle";
    // Show isn't called when the setting is off; then, or when it fails, the message goes to the
    // log.
    if (!Services::Settings().desktopNotifications || !DesktopNotifier::Show(title, body))
        engine::Log::Info("Message: " + title + ": " + body);
}

void PushMgr::Init() {
    // Init can be called again: the listeners are added once, while the topic and the reminders
    // are handled on every call.
    if (AnalyticsAvailable() && !isInit) {
        RemoteMessaging& m = Services::Messaging();
        tokenId_ = m.tokenReceived.Add([](const std::string&) { engine::Log::Info("Received Registration Token: "); });
        messageId_ = m.messageReceived.Add([](const RemoteMessage& msg) {
            engine::Log::Info("Received a new message from: " + msg.from);
            ShowRemoteMessage(msg);
        });
        isInit = true;
    }
    RegisterForRemoteNotifications();
    SetPush(false);
}

void PushMgr::RegisterForRemoteNotifications() {
    if (!AnalyticsAvailable()) return;
    // Read before the new topic overwrites it. With "eng" stored and the language now Korean, the
    // code subscribes to "kor", stores it and then leaves "eng".
    std::string previous = engine::Prefs::GetString(kTopicKey, "");
    if (!hooks.isPushOn()) return;
    std::string topic = hooks.isKorean() ? "kor" : "eng";
    Services::Messaging().SubscribeToTopic(topic);
    engine::Prefs::SetString(kTopicKey, topic);
    if (!previous.empty() && previous != topic) Services::Messaging().UnsubscribeFromTopic(previous);
}

void PushMgr::UnregisterForRemoteNotifications() {
    if (!AnalyticsAvailable()) return;
    std::string topic = engine::Prefs::GetString(kTopicKey, "");
    // The topic is left only when push is off; clearing the stored name below makes a second call
    // return here.
    if (topic.empty() || hooks.isPushOn()) return;
    Services::Messaging().UnsubscribeFromTopic(topic);
    engine::Prefs::SetString(kTopicKey, "");
}

void PushMgr::SwitchPush() {
    // Old reminders go first whichever way the setting went, so turning it on leaves a single set.
    SetPush(false);
    if (!hooks.isPushOn()) {
        UnregisterForRemoteNotifications();
    } else {
        SetPush(true);
        RegisterForRemoteNotifications();
    }
}

void PushMgr::SetPush(bool isActive) {
    // Without the DataMgr scene neither cancelling nor scheduling happens.
    if (!engine::Scenes::Find("DataMgr")) return;
    if (!isActive) {
        engine::Log::Info("Cancel Notifications");
        Services::Notifications().CancelAllLocalNotifications();
        return;
    }
    engine::Log::Info("Set Notifications");
    for (const Reminder& r : kSchedule) SetLocalPush(r.days * daySec, hooks.localText(r.textKey));
}

std::string PushMgr::SetLocalPush(int32_t sec, const std::string& bodyText) {
    // The setting is checked here as well, so OnApplicationPause can ask for reminders without
    // looking at it; an empty id means none was scheduled.
    if (!hooks.isPushOn()) return "";
    return Services::Notifications().ScheduleLocalNotification(CreateNotification(sec, 0, bodyText));
}

LocalNotification PushMgr::CreateNotification(int64_t fireAfterSec, int64_t repeatInterval, const std::string& bodyText) {
    LocalNotification n;
    n.body = bodyText;
    // An absolute time in seconds; the interval of 0 that SetLocalPush passes makes the reminder
    // fire once.
    n.fireDate = Services::Now() + fireAfterSec;
    n.repeatInterval = repeatInterval;
    // The received listener added in OnEnable looks up this key for its log line.
    n.userInfo["data"] = "add what is required";
    n.soundName = "default.mp3";
    n.iosHasAction = true;
    n.iosAlertAction = "alert action";
    n.androidContentTitle = hooks.localText("title");
    n.androidTickerText = "ticker ticks over here";
    n.androidLargeIcon = "app_icon_custom_coloured.png";
    return n;
}
