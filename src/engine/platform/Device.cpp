// Device facts from the environment and the persistent folder.
#include "engine/platform/Device.h"

#include <cstdlib>
#include <optional>
#include <random>

#include "engine/platform/Paths.h"

namespace engine {
namespace {
// Answers questions about the device from one process-wide state that the setters overwrite and
// ResetForTests returns to its defaults. The identifier is loaded from the persistent folder or
// made and saved there, the language is read from the environment unless one was set, and the
// screen size is whatever was last set.
struct State {
    std::string id, idPath, lang;
    bool langSet = false;
    Vec2 screen{540, 960};
    std::optional<Rect> safe;
};
State& S() { static State s; return s; }

bool ValidId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

std::string Device::UniqueIdentifier() {
    State& s = S();
    std::string path = Paths::PersistentDataPath() + "/device-id";
    // The path is kept with the id, so pointing the persistent folder elsewhere loads or makes
    // that folder's own id.
    if (!s.id.empty() && s.idPath == path) return s.id;
    std::string text;
    if (ReadFile(path, text)) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Text that is not exactly 32 lowercase hex digits falls through and is replaced by a new
        // id.
        if (ValidId(text)) { s.id = text; s.idPath = path; return s.id; }
    }
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    WriteFileAtomic(path, id + "\n");
    s.id = id;
    s.idPath = path;
    return id;
}

std::string Device::SystemLanguageCode() {
    State& s = S();
    if (s.langSet) return s.lang;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string val(v);
        // The cuts run in order: "zh_TW.UTF-8:en" becomes "zh_TW.UTF-8", then "zh_TW", and the
        // dash below makes it "zh-TW".
        val = val.substr(0, val.find(':'));
        val = val.substr(0, val.find('.'));
        val = val.substr(0, val.find('@'));
        // The plain C locale names no language, so the next variable gets its turn.
        if (val == "C" || val == "POSIX" || val.empty()) continue;
        auto us = val.find('_');
        if (us != std::string::npos) val[us] = '-';
        return val;
    }
    return "en";
}
void Device::SetSystemLanguageCode(const std::string& code) { S().lang = code; S().langSet = true; }
std::string Device::AppVersion() { return BRINDLE_VERSION; }
Vec2 Device::ScreenSize() { return S().screen; }
void Device::SetScreenSize(Vec2 v) { S().screen = v; }
Rect Device::SafeArea() {
    State& s = S();
    return s.safe ? *s.safe : Rect{0, 0, s.screen.x, s.screen.y};
}
void Device::SetSafeArea(Rect r) { S().safe = r; }
void Device::ClearSafeArea() { S().safe.reset(); }
void Device::ResetForTests() { S() = State{}; }

}  // namespace engine
