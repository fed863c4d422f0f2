// GET answers the raw value with its version as ETag (404: absent); PUT sends If-Match with the version held
// (none for a key the server never had); 412 means another device wrote first.
#include "services/online/OnlineCloudStore.h"

#include "engine/core/Log.h"

namespace {
using engine::Log;
// Counted on the clock that Poll is given, not on a timer of its own.
constexpr double kRetrySeconds = 10;
}  // namespace

// alive_ is the store's life token. Callbacks hold it weakly and return when lock() fails, so an
// answer that arrives after the store is destroyed touches nothing.
OnlineCloudStore::OnlineCloudStore(std::shared_ptr<ServerClient> client, std::vector<std::string> keys)
    : client_(std::move(client)), keys_(std::move(keys)), alive_(std::make_shared<OnlineCloudStore*>(this)) {}

void OnlineCloudStore::Initialise() {
    if (initialising_) return;
    initialising_ = true;
    std::weak_ptr<OnlineCloudStore*> alive = alive_;
    // FetchAll looks at initialised_ before it calls this callback, which is what sets it. Values
    // learnt by the first fetch are therefore not reported as changes from elsewhere.
    FetchAll([alive](bool ok) {
        auto self = alive.lock();
        if (!self) return;
        (*self)->initialising_ = false;
        (*self)->initialised_ = ok;
        (*self)->initialised.Invoke(ok);
    });
}

void OnlineCloudStore::Synchronise() {
    std::weak_ptr<OnlineCloudStore*> alive = alive_;
    // Waiting writes go out ahead of the reads. A key with a request on its way is left out,
    // because the reply handler in Push sends a newer value itself.
    for (auto& [key, item] : items_)
        if (item.dirty && !item.inFlight) Push(key);
    FetchAll([alive](bool ok) {
        if (auto self = alive.lock()) (*self)->didSynchronise.Invoke(ok);
    });
}

void OnlineCloudStore::FetchAll(std::function<void(bool)> done) {
    // The counters are shared by the callbacks of all keys, which outlive this call. With two
    // keys, left goes 2, 1, 0, and only the answer that reaches 0 reports; one failed key is
    // enough to make allOk false.
    auto left = std::make_shared<size_t>(keys_.size());
    auto allOk = std::make_shared<bool>(true);
    auto changedKeys = std::make_shared<std::vector<std::string>>();
    if (keys_.empty()) return done(true);
    std::weak_ptr<OnlineCloudStore*> alive = alive_;
    for (const std::string& key : keys_) {
        Fetch(key, [alive, key, left, allOk, changedKeys, done](bool ok, bool changed) {
            *allOk = *allOk && ok;
            if (changed) changedKeys->push_back(key);
            if (--*left > 0) return;
            auto self = alive.lock();
            if (!self) return;
            // Values that differ from what this store held before (after the first fetch) came from elsewhere.
            if (!changedKeys->empty() && (*self)->initialised_)
                (*self)->changedExternally.Invoke(CloudChangeReason::ServerChange, *changedKeys);
            done(*allOk);
        });
    }
}

void OnlineCloudStore::Fetch(const std::string& key, std::function<void(bool ok, bool changed)> done) {
    std::weak_ptr<OnlineCloudStore*> alive = alive_;
    client_->Call("GET", Path(key), "", {}, [alive, key, done](const ServerReply& reply) {
        auto self = alive.lock();
        if (!self) return;
        Item& item = (*self)->items_[key];
        // A local write not yet taken keeps its value; the server's version is still learnt for the next try.
        if (reply.status == 404) {
            // Absence counts as a change only when a value was held and no local write is waiting.
            // With the version cleared below, the next Push sends no If-Match.
            bool changed = item.value.has_value() && !item.dirty;
            if (!item.dirty) item.value.reset();
            item.version.clear();
            return done(true, changed);
        }
        // A failed fetch leaves the value and version as they were, so reads go on from the last
        // copy.
        if (!reply.Ok()) {
            Log::Warning("Cloud key " + key + " not fetched: " + reply.error);
            return done(false, false);
        }
        // Must be worked out before the version is replaced. Holding "a" and receiving "b" is a
        // change; holding no version is not, so a key met for the first time is not reported.
        bool changed = item.version != reply.etag && !item.version.empty();
        item.version = reply.etag;
        if (!item.dirty) item.value = reply.raw;
        done(true, changed);
    }, kMaxValueBytes + 4096);
}

std::optional<std::string> OnlineCloudStore::GetString(const std::string& key) {
    auto it = items_.find(key);
    // A removal still waiting for the server already reads as absent here.
    if (it == items_.end() || it->second.removed) return std::nullopt;
    return it->second.value;
}

void OnlineCloudStore::SetString(const std::string& key, const std::string& value) {
    // Checked before the item is touched, so an oversized value leaves the earlier one in place.
    // Exactly 1 MiB is still accepted.
    if (value.size() > kMaxValueBytes) {
        Log::Error("Cloud value for " + key + " is over 1 MiB; not written");
        return;
    }
    Item& item = items_[key];
    item.value = value;
    item.removed = false;
    item.dirty = true;
    // With a request on its way the new value just waits in the item. The reply handler in Push
    // compares it with what was sent and pushes again, by then with the new version for If-Match.
    if (!item.inFlight) Push(key);
}

void OnlineCloudStore::RemoveKey(const std::string& key) {
    Item& item = items_[key];
    item.value.reset();
    item.removed = true;
    item.dirty = true;
    if (!item.inFlight) Push(key);
}

void OnlineCloudStore::Push(const std::string& key) {
    Item& item = items_[key];
    item.inFlight = true;
    std::vector<ServerClient::Header> headers;
    if (!item.version.empty()) headers.emplace_back("If-Match", item.version);
    // What is sent is copied here, because the item may be written again before the answer; the
    // handler needs both copies to notice that.
    bool removal = item.removed;
    std::string sent = item.value.value_or("");
    std::weak_ptr<OnlineCloudStore*> alive = alive_;
    client_->Call(removal ? "DELETE" : "PUT", Path(key), removal ? "" : sent, headers,
                  [alive, key, removal, sent](const ServerReply& reply) {
        auto self = alive.lock();
        if (!self) return;
        OnlineCloudStore& s = **self;
        Item& item = s.items_[key];
        item.inFlight = false;
        // Written again while this one was on its way: send the newer value.
        bool newer = item.removed != removal || (!removal && item.value != sent);
        if (reply.Ok() || (removal && reply.status == 404)) {
            item.version = removal ? "" : reply.etag;
            // Example: "A" is on its way when SetString stores "B". The answer to "A" brings its
            // new version, the values differ, and "B" is pushed with that version; the item stays
            // dirty until "B" is taken.
            if (newer) return s.Push(key);
            item.dirty = false;
            item.removed = false;
            return;
        }
        if (reply.status == 412) {
            // Another device wrote first: take the server's copy and let the game ask the player.
            Log::Warning("Cloud key " + key + " was changed on another device; the write is not made");
            // Fetch replaces the value only of an item that is not dirty, so the flag has to be
            // cleared first. The event waits for that fetch to be answered, so that a listener can
            // read the refreshed copy.
            item.dirty = false;
            item.removed = false;
            s.Fetch(key, [alive, key](bool, bool) {
                if (auto again = alive.lock())
                    (*again)->changedExternally.Invoke(CloudChangeReason::ServerChange, std::vector<std::string>{key});
            });
            return;
        }
        if (reply.Permanent()) {
            Log::Error("The server refused the cloud write of " + key + ": " + reply.error);
            item.dirty = false;
            return;
        }
        Log::Warning("Cloud write of " + key + " waits for the server: " + reply.error);
        // The item stays dirty, which is how Poll finds it again. If the last Poll was at 100, the
        // retry is due at 110; it sends whatever value the item holds by then.
        s.retryAt_ = s.now_ + kRetrySeconds;
    }, 64 * 1024);
}

void OnlineCloudStore::Poll(double realTime) {
    now_ = realTime;
    // A retryAt_ of 0 means that no retry is planned.
    if (retryAt_ == 0 || now_ < retryAt_) return;
    retryAt_ = 0;
    for (auto& [key, item] : items_)
        if (item.dirty && !item.inFlight) Push(key);
}

std::string OnlineCloudStore::VersionOf(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? "" : it->second.version;
}

size_t OnlineCloudStore::PendingWrites() const {
    size_t n = 0;
    // A write on its way still counts, since dirty is cleared only once its answer is in.
    for (auto& [key, item] : items_) n += item.dirty ? 1 : 0;
    return n;
}
