// The outbox file is {"entries": [{key, kind, path, body}, ...]}; a damaged one is kept aside and started afresh.
#include "services/online/Outbox.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {
using engine::Log;
using nlohmann::json;

// These names are written to the outbox file and compared again in Load, so changing one changes
// how existing files are read.
const char* KindName(Outbox::Kind k) { return k == Outbox::Kind::Score ? "score" : "events"; }

// The first retry after a failure, and the longest wait between two.
constexpr double kFirstBackoff = 2, kMaxBackoff = 60;
}  // namespace

Outbox::Outbox(ServerClient& client, std::string path, size_t maxBytes)
    : client_(client), path_(std::move(path)), maxBytes_(maxBytes), alive_(std::make_shared<Outbox*>(this)) {
    Load();
}

// Two 64-bit random numbers give 32 hex digits. The low four bits come first, so a number ending
// in 0x1f starts with "f1". The key names the entry in settled_ and goes to the server as its
// Idempotency-Key.
std::string Outbox::NewKey() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 2; ++i) {
        uint64_t v = rng();
        for (int b = 0; b < 16; ++b, v >>= 4) key += hex[v & 15];
    }
    return key;
}

void Outbox::Load() {
    if (path_.empty() || !engine::FileExists(path_)) return;
    std::string text;
    // By default the limit is 4 MiB + 1 MiB = 5 MiB. A file that is larger or cannot be read
    // leaves j null and so takes the same way as a damaged one.
    bool read = engine::ReadFile(path_, text) && text.size() <= maxBytes_ + kMaxEntryBytes;
    json j = read ? json::parse(text, nullptr, false) : json();
    if (!j.is_object() || !j.contains("entries") || !j["entries"].is_array()) {
        Log::Error("Outbox file " + path_ + " is damaged; kept aside as " + engine::KeepAside(path_));
        return;
    }
    for (const json& e : j["entries"]) {
        // One bad entry is skipped without losing the rest. rfind with position 0 tests only the
        // start of the path, which must be "/v1/".
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("path") ||
            !e["path"].is_string() || !e.contains("body") || !e["body"].is_string() ||
            e["path"].get<std::string>().rfind("/v1/", 0) != 0) {
            Log::Error("Outbox entry malformed; dropped");
            continue;
        }
        // A missing kind, or a text other than "score", becomes Events, which Trim is allowed to
        // drop. The saved key is reused, so the server can recognise a request that it already
        // took in an earlier run.
        Entry entry{e["key"], e.value("kind", "events") == "score" ? Kind::Score : Kind::Events, e["path"], e["body"]};
        entries_.push_back(std::move(entry));
    }
    if (!entries_.empty()) Log::Info("Outbox: " + std::to_string(entries_.size()) + " requests waiting from before");
}

// The whole list is written each time. An entry on its way is still in it, so a run that ends
// before the answer sends it again with the same key.
void Outbox::Save() const {
    if (path_.empty()) return;
    json list = json::array();
    for (const Entry& e : entries_)
        list.push_back({{"key", e.key}, {"kind", KindName(e.kind)}, {"path", e.path}, {"body", e.body}});
    std::string error;
    if (!engine::WriteFileAtomic(path_, json{{"entries", list}}.dump(), &error))
        Log::Error("Outbox not written (" + error + "); its requests are kept in memory for this run");
}

void Outbox::Trim() {
    auto bytes = [this] {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.body.size() + e.path.size() + e.key.size();
        return n;
    };
    // The front entry may be on its way: never drop it from under the request.
    size_t first = inFlight_ ? 1 : 0;
    while (bytes() > maxBytes_) {
        auto it = std::find_if(entries_.begin() + static_cast<long>(std::min(first, entries_.size())), entries_.end(),
                               [](const Entry& e) { return e.kind == Kind::Events; });
        // Only scores, or the entry on its way, are left: the outbox then stays above its cap
        // instead of dropping them.
        if (it == entries_.end()) break;
        Log::Warning("Outbox full: the oldest analytics batch is dropped");
        settled_.erase(it->key);
        entries_.erase(it);
    }
}

void Outbox::Add(Kind kind, std::string path, std::string body, Settled settled) {
    // Refused before a key is made or anything is stored, so the outbox and its file are
    // unchanged.
    if (body.size() > kMaxEntryBytes) {
        Log::Error("Outbox: a request of " + std::to_string(body.size()) + " bytes is too big to keep; dropped");
        if (settled) settled(false, "request too big", ServerReply{});
        return;
    }
    Entry e{NewKey(), kind, std::move(path), std::move(body)};
    if (settled) settled_[e.key] = std::move(settled);
    std::string key = e.key;
    entries_.push_back(std::move(e));
    Trim();
    // Saved before the send below, so the request is on disk before it can reach the server.
    Save();
    // Three cases: idle and due sends at once; a request on its way means this entry waits its
    // turn behind it; idle but backing off settles the caller as "queued" while the entry stays.
    if (!inFlight_ && now_ >= retryAt_) return SendFront();
    // The server is known to be away: say so now rather than keep the caller waiting for the next retry.
    if (!inFlight_) SettleQueued(key, "the server is away; kept to send later");
}

void Outbox::SettleQueued(const std::string& key, const std::string& why) {
    auto it = settled_.find(key);
    if (it == settled_.end()) return;
    // Taken out of the map before it is called, so it cannot be told twice. Only the callback
    // goes; the entry stays in entries_ and is sent later without anyone being told.
    auto settled = std::move(it->second);
    settled_.erase(it);
    ServerReply none;
    none.errorCode = "queued";
    none.error = why;
    settled(false, why, none);
}

void Outbox::Poll(double now) {
    now_ = now;
    if (!inFlight_ && !entries_.empty() && now_ >= retryAt_) SendFront();
}

void Outbox::Flush() {
    // backoff_ is kept: if this send fails after a wait of 8 s, the next wait is 16 s, not 2 s
    // again.
    retryAt_ = 0;
    if (!inFlight_ && !entries_.empty()) SendFront();
}

void Outbox::SendFront() {
    if (entries_.empty()) return;
    inFlight_ = true;
    // The entry stays at the front until the answer is in, and Trim relies on inFlight_ to spare
    // it.
    const Entry& e = entries_.front();
    std::string key = e.key;
    std::weak_ptr<Outbox*> alive = alive_;
    client_.Call("POST", e.path, e.body, {{"Idempotency-Key", key}}, [alive, key](const ServerReply& reply) {
        auto self = alive.lock();
        if (!self) return;
        Outbox& o = **self;
        o.inFlight_ = false;
        if (o.entries_.empty() || o.entries_.front().key != key) return;
        // A final refusal does not come this way: it is removed below like a success, so one bad
        // request does not block those behind it.
        if (!reply.Ok() && !reply.Permanent()) {
            // Away, busy or refusing the sign-in: try again later, waiting longer each time.
            o.backoff_ = o.backoff_ == 0 ? kFirstBackoff : std::min(kMaxBackoff, o.backoff_ * 2);
            o.retryAt_ = o.now_ + o.backoff_;
            Log::Warning("Outbox: the server did not take a request (" + reply.error + "); retry in " +
                         std::to_string(static_cast<int>(o.backoff_)) + " s");
            // Everyone waiting hears that their request is kept; it still goes out once the server is back.
            std::vector<std::string> keys;
            // The keys are copied first because SettleQueued erases from settled_, which would
            // upset a loop over the map itself.
            for (auto& [k, fn] : o.settled_) keys.push_back(k);
            for (auto& k : keys)
                if (auto again = alive.lock()) (*again)->SettleQueued(k, "kept to send later: " + reply.error);
            return;
        }
        Entry done = std::move(o.entries_.front());
        // Removed, and the file rewritten, before the callback is told, so the callback already
        // sees the outbox without this entry.
        o.entries_.pop_front();
        o.backoff_ = 0;
        o.retryAt_ = 0;
        o.Save();
        if (!reply.Ok())
            Log::Error(std::string("The server refused a ") + KindName(done.kind) + " post: " + reply.errorCode + ": " +
                       reply.error);
        auto it = o.settled_.find(key);
        if (it != o.settled_.end()) {
            auto settled = std::move(it->second);
            o.settled_.erase(it);
            settled(reply.Ok(), reply.error, reply);
        }
        // The object may be gone after the callback; continue only if it is not.
        if (auto still = alive.lock())
            if (!(*still)->entries_.empty()) (*still)->SendFront();
    });
}
