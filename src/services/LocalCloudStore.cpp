// The folder-backed cloud store: atomic writes, hostile reads, and a once-a-second watch for other writers.
#include "services/LocalCloudStore.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

// Each value is a file named after its key, and changes by other writers are found by comparing
// file stamps. Scan takes a picture of the folder, known_ holds the last one, and CheckForChanges
// raises changedExternally for the differences. SetString and RemoveKey update known_ for their
// own key, which keeps the next comparison quiet about the game's own work. Poll and Synchronise
// do nothing with the folder until Initialise has succeeded; the get, set and remove calls do not
// ask for it.
const char* ToName(CloudChangeReason r) {
    switch (r) {
        case CloudChangeReason::ServerChange: return "ServerChange";
        case CloudChangeReason::InitialSyncChange: return "InitialSyncChange";
        case CloudChangeReason::QuotaViolationChange: return "QuotaViolationChange";
        case CloudChangeReason::AccountChange: return "AccountChange";
    }
    return "Unknown";
}

// A key becomes a file name in PathOf, so it may hold no '/' and may not be ".." or hidden:
// "save.v2" passes, "a/b" and ".." do not. Scan uses the same test to ignore files that are not
// values.
bool LocalCloudStore::ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 64 || key[0] == '.') return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    // The atomic writer's temporary files are not keys.
    return !key.ends_with(".tmp");
}

std::map<std::string, LocalCloudStore::Stamp> LocalCloudStore::Scan() const {
    std::map<std::string, Stamp> out;
    std::error_code ec;
    // The error-code forms do not throw for a missing or unreadable folder; the loop just ends
    // with what was found so far.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string key = it->path().filename().string();
        if (!ValidKey(key)) continue;
        struct stat st{};
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The inode is part of the stamp because a file replaced by a rename can keep its size and
        // even its time. Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
        out[key] = {static_cast<uint64_t>(st.st_ino),
                    static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                    static_cast<int64_t>(st.st_size)};
    }
    return out;
}

void LocalCloudStore::Remember(const std::string& key) {
    struct stat st{};
    if (::stat(PathOf(key).c_str(), &st) != 0) {
        known_.erase(key);
        return;
    }
    known_[key] = {static_cast<uint64_t>(st.st_ino),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                   static_cast<int64_t>(st.st_size)};
}

void LocalCloudStore::Initialise() {
    bool ok = engine::Paths::EnsureDir(folder_);
    if (!ok) engine::Log::Error("Cloud Error -> cannot use the cloud folder " + folder_);
    initialised_ = ok;
    // The files already present become the baseline before listeners are told, so they are not
    // reported as changes later.
    if (ok) known_ = Scan();
    initialised.Invoke(ok);
}

void LocalCloudStore::Synchronise() {
    // Writes go to the folder at once, so synchronising only pulls what others changed.
    std::error_code ec;
    bool ok = initialised_ && fs::is_directory(folder_, ec);
    if (ok) CheckForChanges();
    didSynchronise.Invoke(ok);
}

std::optional<std::string> LocalCloudStore::GetString(const std::string& key) {
    if (!ValidKey(key)) {
        engine::Log::Error("Cloud Error -> bad key " + key);
        return std::nullopt;
    }
    std::string path = PathOf(key);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec || size > kMaxValueBytes) {
        engine::Log::Error("Cloud Error -> the value of " + key + " is too large or unreadable");
        return std::nullopt;
    }
    std::string text, why;
    // Checked again while reading: the file may have changed since it was looked at.
    if (engine::ReadFileCapped(path, text, kMaxValueBytes, &why) != engine::ReadResult::Ok) {
        engine::Log::Error("Cloud Error -> cannot read " + why);
        return std::nullopt;
    }
    return text;
}

void LocalCloudStore::SetString(const std::string& key, const std::string& value) {
    if (!ValidKey(key)) {
        engine::Log::Error("Cloud Error -> bad key " + key);
        return;
    }
    if (value.size() > kMaxValueBytes) {
        engine::Log::Error("Cloud Error -> the value of " + key + " is too large to store");
        return;
    }
    std::string err;
    if (!engine::WriteFileAtomic(PathOf(key), value, &err)) {
        engine::Log::Error("Cloud Error -> " + err);
        return;
    }
    // Without this the next comparison would take the game's own write for someone else's.
    Remember(key);
}

void LocalCloudStore::RemoveKey(const std::string& key) {
    if (!ValidKey(key)) {
        engine::Log::Error("Cloud Error -> bad key " + key);
        return;
    }
    std::error_code ec;
    fs::remove(PathOf(key), ec);
    if (ec) engine::Log::Error("Cloud Error -> cannot remove " + key + ": " + ec.message());
    known_.erase(key);
}

void LocalCloudStore::Poll(double realTime) {
    // lastPoll_ starts far in the past, so the first call after initialising checks at once. After
    // a check at 10.0, a call at 10.5 returns and one at 11.0 checks again.
    if (!initialised_ || realTime - lastPoll_ < 1.0) return;
    lastPoll_ = realTime;
    CheckForChanges();
}

void LocalCloudStore::CheckForChanges() {
    std::map<std::string, Stamp> now = Scan();
    std::vector<std::string> changed;
    // With a and b known, and the folder now holding a rewritten b and a new c, this loop adds b
    // and c and the next one adds the missing a.
    for (const auto& [key, stamp] : now) {
        auto it = known_.find(key);
        if (it == known_.end() || !(it->second == stamp)) changed.push_back(key);
    }
    for (const auto& [key, stamp] : known_)
        if (!now.count(key)) changed.push_back(key);
    // Replaced before the event, so that a handler calling SetString updates the new picture and
    // no change is reported twice.
    known_ = std::move(now);
    if (!changed.empty()) changedExternally.Invoke(CloudChangeReason::ServerChange, changed);
}
