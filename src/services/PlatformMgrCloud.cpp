// The cloud key-value store behind the progress copy: start-up after sign-in, the store guard, the event logs.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/PlatformMgr.h"
#include "services/Services.h"

namespace {
using engine::Log;
// Puts a ready check in front of the cloud store and logs its events. A read, save or removal that
// finds the store uninitialised starts it and does nothing else, so the caller has to repeat the
// request later. OnEnable and OnDisable pair the three subscriptions through their ids, and the
// handlers only write to the log. Update polls the services.
std::string Key(CLOUD_DATA type) { return std::string(ToName(type)); }
}  // namespace

void PlatformMgr::OnEnable() {
    CloudStore& store = Services::Cloud();
    cloudInitId_ = store.initialised.Add([this](bool ok) { OnCloudInitialised(ok); });
    cloudSyncId_ = store.didSynchronise.Add([this](bool ok) { OnCloudSynchronised(ok); });
    cloudChangeId_ = store.changedExternally.Add(
        [this](CloudChangeReason r, const std::optional<std::vector<std::string>>& keys) { OnCloudChanged(r, keys); });
}

void PlatformMgr::OnDisable() {
    CloudStore& store = Services::Cloud();
    // The listeners capture this, so they must be gone before the component is.
    store.initialised.Remove(cloudInitId_);
    store.didSynchronise.Remove(cloudSyncId_);
    store.changedExternally.Remove(cloudChangeId_);
}

void PlatformMgr::Update() {
    Services::Cloud();
    Services::Poll(engine::Time::realtimeSinceStartup());
}

void PlatformMgr::OnApplicationPause(bool paused) {
    if (paused) Services::OnPause();
}

void PlatformMgr::InitCloudSevice() {
    if (!Services::Cloud().IsInitialised()) Services::Cloud().Initialise();
    // Started whether or not the store was ready, so the saved-date line is refreshed about five
    // seconds after each call.
    StartRoutine(DelayAndRefreshSavedDataInfo(5));
}

engine::Routine PlatformMgr::DelayAndRefreshSavedDataInfo(float d) {
    co_await engine::Seconds(d);
    // Looked up after the wait, since the scene that set the hook may have gone meanwhile.
    if (hooks.setSavedDataInfo) hooks.setSavedDataInfo();
}

void PlatformMgr::SynchroniseDataWithCloud() {
    CloudStore& store = Services::Cloud();
    if (store.IsInitialised()) store.Synchronise();
    else store.Initialise();
}

std::optional<std::string> PlatformMgr::ReadStringFromCloud(CLOUD_DATA type) {
    CloudStore& store = Services::Cloud();
    if (!store.IsInitialised()) {
        store.Initialise();
        // Here an empty result stands for a store that isn't ready, not for a missing key.
        return std::nullopt;
    }
    return store.GetString(Key(type));
}

void PlatformMgr::SaveStringToCloud(CLOUD_DATA type, const std::string& str) {
    CloudStore& store = Services::Cloud();
    if (!store.IsInitialised()) {
        store.Initialise();
        // str is dropped here; it isn't queued for when the store is ready.
        return;
    }
    store.SetString(Key(type), str);
}

void PlatformMgr::RemoveKeyFromCloud(CLOUD_DATA type) {
    CloudStore& store = Services::Cloud();
    if (!store.IsInitialised()) {
        store.Initialise();
        return;
    }
    store.RemoveKey(Key(type));
}

void PlatformMgr::OnCloudInitialised(bool success) {
    Log::Info(success ? "Successfully store in-memory keys and values." : "Failed to store in-memory keys and values.");
}

void PlatformMgr::OnCloudSynchronised(bool success) {
    Log::Info(success ? "Successfully synchronised in-memory keys and values."
                      : "Failed to synchronise in-memory keys and values.");
}

void PlatformMgr::OnCloudChanged(CloudChangeReason reason, const std::optional<std::vector<std::string>>& keys) {
    Log::Info("Cloud key-value store has been changed.");
    Log::Info(std::string("Reason: ") + ToName(reason) + ".");
    // keys may be absent, in which case only the reason is logged.
    if (keys) {
        Log::Info("Total keys changed: " + std::to_string(keys->size()) + ".");
        Log::Info("Pick a value from old and new and set the value to cloud for resolving conflict.");
    }
}
