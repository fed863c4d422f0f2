// An in-memory cloud store for tests and file-less runs; initialisation can be made to fail or to wait.
#pragma once
#include <map>

#include "services/CloudStore.h"

// Holds values in a map and raises its events inside the call itself. A test sets
// initialiseSucceeds before Initialise to choose the outcome, and can fill or inspect values
// directly. The counters record calls, not effects: removing an absent key still counts, and reads
// are not counted.
class MemoryCloudStore : public CloudStore {
public:
    bool initialiseSucceeds = true;
    std::map<std::string, std::string> values;
    int initialiseCalls = 0, synchroniseCalls = 0, setCalls = 0, removeCalls = 0;

    bool IsInitialised() const override { return initialised_; }
    void Initialise() override {
        initialiseCalls++;
        // Set before the event so that a handler asking IsInitialised gets the new state.
        initialised_ = initialiseSucceeds;
        initialised.Invoke(initialiseSucceeds);
    }
    void Synchronise() override {
        synchroniseCalls++;
        didSynchronise.Invoke(initialised_);
    }
    std::optional<std::string> GetString(const std::string& key) override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        setCalls++;
        values[key] = value;
    }
    void RemoveKey(const std::string& key) override {
        removeCalls++;
        values.erase(key);
    }

private:
    bool initialised_ = false;
};
