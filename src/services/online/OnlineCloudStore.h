// The cloud key-value store on the game server. Reads come from a copy of the keys the game uses, fetched at
// initialise and synchronise; a write carries the version it replaces (If-Match), so a copy changed on another
// device is never overwritten unseen: the server's 412 refreshes the copy and raises changedExternally.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/CloudStore.h"
#include "services/online/ServerClient.h"

class OnlineCloudStore : public CloudStore {
public:
    // keys: the keys mirrored (the game's two save keys).
    OnlineCloudStore(std::shared_ptr<ServerClient> client, std::vector<std::string> keys);

    bool IsInitialised() const override { return initialised_; }
    void Initialise() override;
    void Synchronise() override;
    std::optional<std::string> GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;
    void RemoveKey(const std::string& key) override;
    // Retries writes the server did not take while it was away.
    void Poll(double realTime) override;

    // The version of a key as the server last gave it ("" when the key is absent or unknown).
    std::string VersionOf(const std::string& key) const;
    // Writes still waiting for the server.
    size_t PendingWrites() const;

    static constexpr size_t kMaxValueBytes = 1u << 20;

private:
    struct Item {
        std::optional<std::string> value;
        std::string version;
        bool dirty = false;    // written here, not yet taken by the server
        bool removed = false;  // a removal waiting
        bool inFlight = false;
    };
    // Fetches every key; done(success) once all have answered.
    void FetchAll(std::function<void(bool)> done);
    void Fetch(const std::string& key, std::function<void(bool ok, bool changed)> done);
    void Push(const std::string& key);
    std::string Path(const std::string& key) const { return "/v1/cloud/" + ServerClient::Escape(key); }

    std::shared_ptr<ServerClient> client_;
    std::vector<std::string> keys_;
    std::map<std::string, Item> items_;
    bool initialised_ = false, initialising_ = false;
    double now_ = 0, retryAt_ = 0;
    std::shared_ptr<OnlineCloudStore*> alive_;
};
