// Topic subscriptions on one machine: no messages arrive without a network, but the subscriptions are kept and told.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/NotificationService.h"

class LocalRemoteMessaging : public RemoteMessaging {
public:
    void SubscribeToTopic(const std::string& topic) override {
        topics.insert(topic);
        calls.push_back("+" + topic);
        engine::Log::Info("Subscribed to topic " + topic);
    }
    void UnsubscribeFromTopic(const std::string& topic) override {
        topics.erase(topic);
        calls.push_back("-" + topic);
        engine::Log::Info("Unsubscribed from topic " + topic);
    }

    std::set<std::string> topics;
    // "+topic" and "-topic", in order.
    std::vector<std::string> calls;
};
