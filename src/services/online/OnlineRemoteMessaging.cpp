// GET /v1/topics/{topic}/messages?since=CURSOR answers {"messages": [{id, createdAt, message: {title, body}}],
// "cursor": "N"}.
#include "services/online/OnlineRemoteMessaging.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace {
using nlohmann::json;
// Each topic has its own preference entry, so topics advance independently.
std::string CursorKey(const std::string& topic) { return "topicCursor_" + topic; }
}  // namespace

OnlineRemoteMessaging::OnlineRemoteMessaging(std::shared_ptr<ServerClient> client, double intervalSeconds)
    : client_(std::move(client)), interval_(intervalSeconds), alive_(std::make_shared<OnlineRemoteMessaging*>(this)) {}

// A topic already subscribed is left alone, which keeps its mark for a request on its way.
void OnlineRemoteMessaging::SubscribeToTopic(const std::string& topic) {
    if (topics_.count(topic)) return;
    topics_[topic] = false;
    engine::Log::Info("Subscribed to topic " + topic);
    // The first ask comes soon after start-up, not a whole interval later.
    nextAsk_ = now_;
}

void OnlineRemoteMessaging::UnsubscribeFromTopic(const std::string& topic) {
    // The stored cursor is not removed, so a later subscription carries on from where this one
    // stopped.
    topics_.erase(topic);
    engine::Log::Info("Unsubscribed from topic " + topic);
}

void OnlineRemoteMessaging::Poll(double now) {
    now_ = now;
    if (now_ < nextAsk_ || topics_.empty()) return;
    // Set from the current time, not from the missed due time: with an interval of 60, a late ask
    // at 130 makes the next one due at 190. A topic whose last request is still unanswered sits
    // this round out.
    nextAsk_ = now_ + interval_;
    for (auto& [topic, asking] : topics_)
        if (!asking) Ask(topic);
}

void OnlineRemoteMessaging::Ask(const std::string& topic) {
    topics_[topic] = true;
    // A topic without a stored cursor starts from "0".
    std::string since = engine::Prefs::GetString(CursorKey(topic), "0");
    std::weak_ptr<OnlineRemoteMessaging*> alive = alive_;
    client_->Call("GET", "/v1/topics/" + ServerClient::Escape(topic) + "/messages?since=" + ServerClient::Escape(since),
                  "", {}, [alive, topic](const ServerReply& reply) {
        auto self = alive.lock();
        if (!self) return;
        OnlineRemoteMessaging& m = **self;
        auto it = m.topics_.find(topic);
        if (it == m.topics_.end()) return;  // unsubscribed meanwhile
        // Cleared before the answer is checked, so that a failed or malformed answer does not keep
        // the topic from being asked again. The cursor is untouched in that case, and the next ask
        // repeats the same range.
        it->second = false;
        if (!reply.Ok() || !reply.json.is_object() || !reply.json.contains("messages") ||
            !reply.json["messages"].is_array())
            return;
        const json& cursor = reply.json.contains("cursor") ? reply.json["cursor"] : json();
        // The cursor may come as a number or a text; both are stored as text. It is stored before
        // the messages are raised, so a run that ends during a handler does not get them again.
        if (cursor.is_number_integer() || cursor.is_string())
            engine::Prefs::SetString(CursorKey(topic), cursor.is_string() ? cursor.get<std::string>() : cursor.dump());
        for (const json& msg : reply.json["messages"]) {
            if (!msg.is_object()) continue;
            RemoteMessage rm;
            rm.from = "/topics/" + topic;
            // The message's own fields (title, body) beside its id and time.
            auto take = [&rm](const json& fields) {
                for (auto& [k, v] : fields.items())
                    if (v.is_string()) rm.data[k] = v.get<std::string>();
                    else if (v.is_number()) rm.data[k] = v.dump();
            };
            // The outer fields are taken first, so a field of the same name inside "message"
            // replaces them. Numbers become text (7 gives "7"); other types, including the
            // "message" object itself, are skipped.
            take(msg);
            if (msg.contains("message") && msg["message"].is_object()) take(msg["message"]);
            m.messageReceived.Invoke(rm);
        }
    }, kMaxAnswerBytes);
}
