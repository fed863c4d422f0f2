// Reads the services settings; every bad value is logged and skipped, never fatal.
#include "services/ServiceSettings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {
using nlohmann::json;

// Builds the settings from defaults and up to two JSON files. Load applies the files in turn to
// one object, and Apply reads each key through Take, which changes its target only when the type
// fits. Back end names and the server address are read into copies first and stored after a check.
// The remaining methods work on the resulting values: they choose the cloud folder, switch the
// services to a server or tell whether one is in use.
template <class T>
void Take(const json& j, const char* key, T& out, const std::string& source) {
    auto it = j.find(key);
    if (it == j.end()) return;
    bool ok = false;
    // The type is tested first because get would throw on a mismatch, such as a number where a
    // string is expected.
    if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
    else ok = it->is_string();
    if (!ok) {
        engine::Log::Error(std::string("Services Setting Error -> ") + key + " in " + source + " has the wrong type");
        return;
    }
    out = it->get<T>();
}

bool ValidBackend(const std::string& v) { return v == "local" || v == "fake" || v == "online"; }
}  // namespace

bool ServiceSettings::Apply(const std::string& jsonText, const std::string& source) {
    // The false turns exceptions off, so broken text comes back as a discarded value.
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("Services Setting Error -> " + source + " is not a JSON object");
        return false;
    }
    for (auto [key, field] : {std::pair{"gameService", &gameService}, std::pair{"cloudStore", &cloudStore},
                              std::pair{"notifications", &notifications}, std::pair{"analytics", &analytics},
                              std::pair{"content", &content}}) {
        // The copy protects the field: an unknown name such as "cloud" is logged and the earlier
        // value stays. A missing key leaves the copy equal to the field, which is then stored
        // unchanged.
        std::string v = *field;
        Take(j, key, v, source);
        if (ValidBackend(v)) *field = v;
        else engine::Log::Error(std::string("Services Setting Error -> ") + key + " \"" + v + "\" is not local, online or fake");
    }
    Take(j, "playerName", playerName, source);
    Take(j, "declineSignIn", declineSignIn, source);
    Take(j, "cloudFolder", cloudFolder, source);
    Take(j, "leaderboardFile", leaderboardFile, source);
    Take(j, "desktopNotifications", desktopNotifications, source);
    Take(j, "analyticsAvailable", analyticsAvailable, source);
    std::string url = serverUrl;
    Take(j, "serverUrl", url, source);
    // An empty address is accepted although CheckServerUrl objects to it, so a later file can
    // clear an earlier one.
    if (std::string why = CheckServerUrl(url); url.empty() || why.empty()) serverUrl = url;
    else engine::Log::Error("Services Setting Error -> serverUrl in " + source + ": " + why);
    // This runs after all keys are read, so their order in the text does not matter. It also runs
    // on each Apply, so an "online" without an address is already "local" when the next file is
    // applied.
    if (AnyOnline() && serverUrl.empty()) {
        engine::Log::Error("Services Setting Error -> a service is \"online\" but no serverUrl is set; using local");
        for (std::string* f : {&gameService, &cloudStore, &notifications, &analytics, &content})
            if (*f == "online") *f = "local";
    }
    return true;
}

ServiceSettings ServiceSettings::Load() {
    ServiceSettings s;
    // The persistent folder comes second, so its keys replace the package's.
    for (const std::string& dir : {engine::Paths::PackageDataPath(), engine::Paths::PersistentDataPath()}) {
        std::string path = dir + "/services.json";
        std::string text;
        if (!engine::FileExists(path) || !engine::ReadFile(path, text)) continue;
        s.Apply(text, path);
    }
    return s;
}

std::string ServiceSettings::CloudFolder() const {
    if (!cloudFolder.empty()) return cloudFolder;
    std::filesystem::path data(engine::Paths::PersistentDataPath());
    // "a/b/brindle/" and "a/b/brindle" both sit beside "a/b/cloud".
    if (!data.has_filename()) data = data.parent_path();
    // For "a/b/brindle/" the step above leaves "a/b/brindle", and the result is
    // "a/b/brindle-cloud". Without that step the cloud folder would land inside the data folder.
    return (data.parent_path() / "brindle-cloud").string();
}

void ServiceSettings::UseServer(const std::string& url) {
    serverUrl = url;
    for (std::string* f : {&gameService, &cloudStore, &notifications, &analytics, &content}) *f = "online";
}

bool ServiceSettings::AnyOnline() const {
    for (const std::string* f : {&gameService, &cloudStore, &notifications, &analytics, &content})
        if (*f == "online") return true;
    return false;
}

std::string ServiceSettings::CheckServerUrl(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The result is the length of the scheme, 7 or 8, and so the index of the host's first
    // character.
    size_t scheme = url.rfind("http://", 0) == 0 ? 7 : url.rfind("https://", 0) == 0 ? 8 : 0;
    if (scheme == 0) return "expects an http:// or https:// address";
    if (url.size() > 512) return "is too long";
    if (url.size() == scheme || url[scheme] == '/' || url[scheme] == ':') return "has no host";
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f || c == '?' || c == '#' || c == '@' || c == '\\')
            return "has a character an address of the game server cannot hold";
    return "";
}
