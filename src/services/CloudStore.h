// The platform's cloud key-value store as the game uses it: strings by key, synchronise, and three events.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "services/ServiceEvent.h"

enum class CloudChangeReason { ServerChange, InitialSyncChange, QuotaViolationChange, AccountChange };
const char* ToName(CloudChangeReason r);

class CloudStore {
public:
    virtual ~CloudStore() = default;
    virtual bool IsInitialised() const = 0;
    // Completes through `initialised`.
    virtual void Initialise() = 0;
    // Pushes and pulls; completes through `didSynchronise`.
    virtual void Synchronise() = 0;
    // None when the key is absent (or the store cannot give it).
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void RemoveKey(const std::string& key) = 0;
    // Called once a frame with the real time in seconds; back ends that watch for outside changes do it here.
    virtual void Poll(double realTime) {}

    ServiceEvent<bool> initialised;
    ServiceEvent<bool> didSynchronise;
    // Reason, and the changed keys (none when the store does not say which).
    ServiceEvent<CloudChangeReason, const std::optional<std::vector<std::string>>&> changedExternally;
};
