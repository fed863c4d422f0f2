// Log entries go to stderr, the log file and every listener.
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

namespace engine {
namespace {
// Sends every entry through Write, which counts and prints it under one mutex and then calls the
// listeners with the lock released. Because of that, a listener may itself log, add or remove
// listeners without a deadlock. State is a single static object made on first use.
struct State {
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    FILE* file = nullptr;
    bool quiet = false;
    // Indexed by the value of LogType, so a new type needs a larger array.
    int counts[5] = {};
    bool inListener = false;
    std::mutex mutex;  // curl and SDL callbacks may log from their threads
};
State& S() { static State s; return s; }
}  // namespace

const char* Log::TypeName(LogType t) {
    switch (t) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Exception: return "Exception";
    }
    return "?";
}

void Log::Info(const std::string& t) { Write(LogType::Log, t); }
void Log::Warning(const std::string& t) { Write(LogType::Warning, t); }
void Log::Error(const std::string& t) { Write(LogType::Error, t); }
void Log::Assert(const std::string& t) { Write(LogType::Assert, t); }
void Log::Exception(const std::string& t, const std::string& st) { Write(LogType::Exception, t, st); }

void Log::Write(LogType type, const std::string& text, const std::string& stackTrace) {
    State& s = S();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        s.counts[static_cast<int>(type)]++;
        if (!s.quiet || type != LogType::Log) std::fprintf(stderr, "[%s] %s\n", TypeName(type), text.c_str());
        if (s.file) {
            std::time_t now = std::time(nullptr);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
            std::fprintf(s.file, "%s [%s] %s\n", stamp, TypeName(type), text.c_str());
            if (!stackTrace.empty()) std::fprintf(s.file, "%s\n", stackTrace.c_str());
            // Flushed per entry, so the lines before a crash are not left in the buffer.
            std::fflush(s.file);
        }
        // The nested entry has already been counted and printed by this point.
        if (s.inListener) return;  // a listener that logs must not recurse
        // The copy fixes who is called: a listener removed during this pass still gets the entry.
        listeners = s.listeners;
    }
    s.inListener = true;
    for (auto& [id, l] : listeners) l(text, stackTrace, type);
    s.inListener = false;
}

int Log::AddListener(Listener l) {
    std::lock_guard lock(S().mutex);
    // Ids start at 1 and are not reused, so removing an old id cannot hit a newer listener.
    int id = S().nextId++;
    S().listeners[id] = std::move(l);
    return id;
}
void Log::RemoveListener(int id) {
    std::lock_guard lock(S().mutex);
    S().listeners.erase(id);
}
void Log::SetFile(const std::string& path) {
    std::lock_guard lock(S().mutex);
    if (S().file) std::fclose(S().file);
    // If the file cannot be opened, the pointer is null and entries go on to stderr and the
    // listeners.
    S().file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}
void Log::SetQuiet(bool q) { S().quiet = q; }
int Log::Count(LogType t) { return S().counts[static_cast<int>(t)]; }
void Log::ResetCounts() {
    for (int& c : S().counts) c = 0;
}

}  // namespace engine
