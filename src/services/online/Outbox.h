// Requests that must reach the server even when it is away: kept in a file in the data folder (written atomically
// after every change), sent in order once the server answers, each exactly once (the server honours the entry's
// Idempotency-Key). Bounded: past the cap the oldest analytics batches go first; scores are never dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/online/ServerClient.h"

class Outbox {
public:
    enum class Kind { Score, Events };
    struct Entry {
        std::string key;   // the idempotency key
        Kind kind = Kind::Events;
        std::string path;  // "/v1/..."
        std::string body;  // JSON
    };
    // What became of an entry: sent (accepted), refused by the server for good (error holds the server's reason),
    // or kept to send later because the server is away (reply.errorCode "queued"). Told once.
    using Settled = std::function<void(bool accepted, const std::string& error, const ServerReply& reply)>;

    // path: the outbox file; "" keeps it in memory only.
    Outbox(ServerClient& client, std::string path, size_t maxBytes = kDefaultMaxBytes);

    // Adds a POST at the end and starts sending. settled (optional, this run only) is told the outcome.
    void Add(Kind kind, std::string path, std::string body, Settled settled = {});
    // Sends what is waiting when the back-off allows; called once a frame with the real time in seconds.
    void Poll(double now);
    // Sends now, whatever the back-off (the game pauses or the server came back).
    void Flush();

    size_t Size() const { return entries_.size(); }
    bool Busy() const { return inFlight_; }
    const std::deque<Entry>& Entries() const { return entries_; }

    static constexpr size_t kDefaultMaxBytes = 4u << 20;
    // An entry bigger than this is never kept.
    static constexpr size_t kMaxEntryBytes = 1u << 20;

private:
    void Load();
    void Save() const;
    void Trim();
    void SendFront();
    void SettleQueued(const std::string& key, const std::string& why);
    static std::string NewKey();

    ServerClient& client_;
    std::string path_;
    size_t maxBytes_;
    std::deque<Entry> entries_;
    std::map<std::string, Settled> settled_;
    bool inFlight_ = false;
    double now_ = 0, retryAt_ = 0, backoff_ = 0;
    std::shared_ptr<Outbox*> alive_;
};
