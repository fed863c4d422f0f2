// A cloud key-value store kept in a folder (one file per key), so that a synced folder can stand in for a cloud.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "services/CloudStore.h"

class LocalCloudStore : public CloudStore {
public:
    explicit LocalCloudStore(std::string folder) : folder_(std::move(folder)) {}

    bool IsInitialised() const override { return initialised_; }
    void Initialise() override;
    void Synchronise() override;
    std::optional<std::string> GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;
    void RemoveKey(const std::string& key) override;
    // Once a second: keys written or removed by someone else (another running copy) raise changedExternally.
    void Poll(double realTime) override;

    const std::string& Folder() const { return folder_; }
    // Keys are plain names: letters, digits, '_', '-' and '.', not starting with '.', at most 64 characters.
    static bool ValidKey(const std::string& key);
    // Largest value the store gives back; a bigger file is refused as damaged.
    static constexpr size_t kMaxValueBytes = 1u << 20;

private:
    struct Stamp {
        uint64_t inode = 0;
        int64_t mtimeNs = 0;
        int64_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan() const;
    void Remember(const std::string& key);
    std::string PathOf(const std::string& key) const { return folder_ + "/" + key; }
    // Compares the folder with what was last seen; raises the event for keys changed by others.
    void CheckForChanges();

    std::string folder_;
    bool initialised_ = false;
    double lastPoll_ = -1e18;
    std::map<std::string, Stamp> known_;
};
