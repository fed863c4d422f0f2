// Time-stamped lines on standard error, one write each so lines from different threads never interleave.
#include "server/Log.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace server::Log {
namespace {
// Info, Warn and Error all end in Write, which hands the message to the capture, if one is set,
// and then sends a stamped line to standard error unless quiet is on. Both settings may change
// while other threads log: quiet is atomic, and capture is guarded by captureMutex.
std::atomic<bool> quiet{false};
std::mutex captureMutex;
std::function<void(const std::string&)> capture;

void Write(const char* level, const std::string& message) {
    {
        // The capture runs under the lock, so it must not log or call SetCapture, or it would
        // deadlock.
        std::lock_guard lock(captureMutex);
        if (capture) capture(std::string(level) + " " + message);
    }
    // Tested after the capture, so tests still see messages while quiet.
    if (quiet.load(std::memory_order_relaxed)) return;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::string line = std::string(stamp) + " " + level + " " + message + "\n";
    ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}
}  // namespace

void Info(const std::string& message) { Write("info", message); }
void Warn(const std::string& message) { Write("warn", message); }
void Error(const std::string& message) { Write("error", message); }
void SetQuiet(bool q) { quiet.store(q); }
void SetCapture(std::function<void(const std::string&)> c) {
    std::lock_guard lock(captureMutex);
    capture = std::move(c);
}
}  // namespace server::Log
