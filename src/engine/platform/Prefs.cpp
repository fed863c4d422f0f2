// Preferences are written through at once, atomically; a damaged file is kept aside and the store starts empty.
#include "engine/platform/Prefs.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {
using nlohmann::json;
// A few hundred bytes in use; anything near this is not a preference file.
constexpr size_t kMaxFileBytes = 1u << 20;

struct State {
    json data = json::object();
    bool loaded = false;
    std::string path;
};
State& S() { static State s; return s; }

void Load() {
    State& s = S();
    s.path = Prefs::FilePath();
    s.loaded = true;
    s.data = json::object();
    std::string text, why;
    ReadResult read = ReadFileCapped(s.path, text, kMaxFileBytes, &why);
    if (read == ReadResult::Missing) return;
    json parsed;
    if (read == ReadResult::Ok) {
        parsed = json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) why = "damaged preference file";
    }
    if (read != ReadResult::Ok || parsed.is_discarded() || !parsed.is_object()) {
        // Kept for a look, never silently replaced by the next write.
        std::string error;
        std::string aside = KeepAside(s.path, "", &error);
        Log::Error("Prefs Error -> " + why + (aside.empty() ? "; could not be kept aside: " + error : ", kept aside as " + aside));
        return;
    }
    // Keep only values of the three stored kinds.
    for (auto& [k, v] : parsed.items())
        if (v.is_number() || v.is_string()) s.data[k] = v;
}

json& Data() {
    State& s = S();
    if (!s.loaded || s.path != Prefs::FilePath()) Load();
    return s.data;
}

void Save() {
    std::string err;
    if (!WriteFileAtomic(S().path, Data().dump(2) + "\n", &err)) Log::Error("Prefs Error -> " + err);
}
}  // namespace

std::string Prefs::FilePath() { return Paths::PersistentDataPath() + "/prefs.json"; }

int Prefs::GetInt(const std::string& key, int d) {
    auto& j = Data();
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return d;
    // The file is outside input: a number beyond int's range is clamped, never converted with overflow.
    if (it->is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(it->get<uint64_t>(), INT_MAX));
    if (it->is_number_integer()) return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), INT_MIN, INT_MAX));
    double v = it->get<double>();
    if (std::isnan(v)) return d;
    return static_cast<int>(std::clamp<double>(v, INT_MIN, INT_MAX));
}
float Prefs::GetFloat(const std::string& key, float d) {
    auto& j = Data();
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return d;
    return static_cast<float>(std::clamp<double>(it->get<double>(), -FLT_MAX, FLT_MAX));
}
std::string Prefs::GetString(const std::string& key, const std::string& d) {
    auto& j = Data();
    auto it = j.find(key);
    return it == j.end() || !it->is_string() ? d : it->get<std::string>();
}
void Prefs::SetInt(const std::string& key, int v) { Data()[key] = v; Save(); }
void Prefs::SetFloat(const std::string& key, float v) { Data()[key] = v; Save(); }
void Prefs::SetString(const std::string& key, const std::string& v) { Data()[key] = v; Save(); }
bool Prefs::HasKey(const std::string& key) { return Data().contains(key); }
void Prefs::DeleteKey(const std::string& key) {
    if (Data().erase(key)) Save();
}
void Prefs::DeleteAll() {
    Data() = json::object();
    Save();
}
void Prefs::Reload() { S().loaded = false; }

}  // namespace engine
