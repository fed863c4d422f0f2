// Reminder notifications while the game is away, and the remote-message topic chosen by language.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "services/NotificationService.h"

class PushMgr : public engine::Component {
public:
    static PushMgr* instance;
    static constexpr int32_t daySec = 86400;
    // Set once the remote-message handlers are attached (only when analytics is available).
    bool isInit = false;

    // What the reminders need from the data manager: its notification switch, its language and the localised
    // texts. Tests put their own in; ResetHooks goes back to the data manager's.
    struct Hooks {
        std::function<bool()> isPushOn;
        std::function<bool()> isKorean;
        std::function<std::string(const std::string& key)> localText;
    };
    static Hooks hooks;
    static void ResetHooks();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // After every full data load: attach the remote-message handlers once, follow the topic, drop old reminders.
    void Init();
    // After the settings screen flipped the notification setting.
    void SwitchPush();
    // True: schedules the three reminders; false: cancels every reminder of the game.
    void SetPush(bool isActive);
    // Schedules one reminder sec seconds ahead; "" and nothing scheduled when notifications are off.
    std::string SetLocalPush(int32_t sec, const std::string& bodyText);
    LocalNotification CreateNotification(int64_t fireAfterSec, int64_t repeatInterval, const std::string& bodyText);
    void RegisterForRemoteNotifications();
    // A topic message with a body shows as a desktop notification (logged when there is none).
    static void ShowRemoteMessage(const RemoteMessage& msg);
    void UnregisterForRemoteNotifications();

private:
    int receivedId_ = 0, launchedId_ = 0, tokenId_ = 0, messageId_ = 0;
};
