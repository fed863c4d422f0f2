// Topic messages from the game server: the subscribed topics are asked for messages since their cursor while the
// game runs (once a minute), and each new one is raised as messageReceived. The cursor is kept in the preferences,
// so a message is shown once across runs.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "services/NotificationService.h"
#include "services/online/ServerClient.h"

class OnlineRemoteMessaging : public RemoteMessaging {
public:
    explicit OnlineRemoteMessaging(std::shared_ptr<ServerClient> client, double intervalSeconds = 60);

    void SubscribeToTopic(const std::string& topic) override;
    void UnsubscribeFromTopic(const std::string& topic) override;
    // Asks every subscribed topic when its interval has passed; once a frame with the real time in seconds.
    void Poll(double now);

    static constexpr size_t kMaxAnswerBytes = 256 * 1024;

private:
    void Ask(const std::string& topic);

    std::shared_ptr<ServerClient> client_;
    double interval_, now_ = 0, nextAsk_ = 0;
    std::map<std::string, bool> topics_;  // topic -> a request on its way
    std::shared_ptr<OnlineRemoteMessaging*> alive_;
};
