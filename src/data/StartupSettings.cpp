// Reading settings.json and resolving the addresses it holds against the package data folder.
#include "data/StartupSettings.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"

using nlohmann::json;

namespace {
// Turns settings.json into a StartupSettings and its addresses into ones the web client takes.
// Load starts from the defaults and overwrites a field only when its key is present with the right
// type, so one bad key costs that key alone. Current keeps one shared copy in CurrentSlot, filled
// through LoadFromPackage on first use and emptied by ResetCurrent. ResolveBundleAddress hands
// over to ResolveAddress unless a relative bundle address comes with an http or https version
// address.
void ReadBool(const json& doc, const char* key, bool& out, std::vector<std::string>* warnings) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else if (warnings) warnings->push_back(std::string(key) + ": expected true or false");
}
void ReadText(const json& doc, const char* key, std::string& out, std::vector<std::string>* warnings) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else if (warnings) warnings->push_back(std::string(key) + ": expected a text");
}
std::optional<StartupSettings>& CurrentSlot() {
    static std::optional<StartupSettings> s;
    return s;
}
}  // namespace

StartupSettings StartupSettings::Load(const std::string& path, std::vector<std::string>* warnings) {
    StartupSettings s;
    std::string text;
    if (!engine::ReadFile(path, text)) return s;
    // With exceptions turned off, broken text gives a discarded value, which the next check
    // catches together with valid JSON of another kind, such as an array.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (warnings) warnings->push_back(path + " is not a JSON object; using the defaults");
        return s;
    }
    ReadBool(doc, "isCheckVer", s.isCheckVer, warnings);
    ReadBool(doc, "isTestMode", s.isTestMode, warnings);
    ReadBool(doc, "isDataTest", s.isDataTest, warnings);
    ReadText(doc, "versionFileUrl", s.versionFileUrl, warnings);
    ReadText(doc, "testVersionFileUrl", s.testVersionFileUrl, warnings);
    std::string key;
    ReadText(doc, "saveKey", key, warnings);
    const bool printable = std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    // The key is taken whole or not at all: 31 characters, or 32 with a tab among them, leave
    // saveKey empty. An empty key passes without this warning.
    if (key.size() == 32 && printable) s.saveKey = key;
    else if (!key.empty() && warnings)  // the value itself stays out of the log
        warnings->push_back("saveKey: expected 32 printable ASCII characters; the default key is used");
    return s;
}

StartupSettings StartupSettings::LoadFromPackage() {
    std::vector<std::string> warnings;
    StartupSettings s = Load(engine::Paths::PackageDataPath() + "/settings.json", &warnings);
    for (const auto& w : warnings) engine::Log::Warning("Settings -> " + w);
    return s;
}

StartupSettings& StartupSettings::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = LoadFromPackage();
    return *slot;
}

// The next Current reads the package again, so adjustments made to the old settings are lost and
// references to them must no longer be used.
void StartupSettings::ResetCurrent() { CurrentSlot().reset(); }

std::string ResolveAddress(const std::string& address) {
    if (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0 || address.rfind("file://", 0) == 0)
        return address;
    if (!engine::Resources::IsSafeRelativePath(address)) return "";
    std::string path = engine::Paths::PackageDataPath() + "/" + address;
    std::string url = "file://";
    // The web client decodes percent escapes in file addresses, so a literal "%" must be escaped.
    for (char c : path) {
        if (c == '%') url += "%25";
        else url += c;
    }
    return url;
}

std::string ResolveBundleAddress(const std::string& versionAddress, const std::string& address) {
    const bool remote = versionAddress.rfind("http://", 0) == 0 || versionAddress.rfind("https://", 0) == 0;
    const bool relative = address.find("://") == std::string::npos;
    if (!remote || !relative) return ResolveAddress(address);
    if (!engine::Resources::IsSafeRelativePath(address)) return "";
    // The cut keeps the slash: a version address ending in /v2/version.json and a bundle address
    // of pack/a give one ending in /v2/pack/a.
    const size_t slash = versionAddress.find_last_of('/');
    return versionAddress.substr(0, slash + 1) + address;
}
