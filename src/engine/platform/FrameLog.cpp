// Present times: buffered, flushed about once a second and at the end, so logging does not itself cost frames.
#include "engine/platform/FrameLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine {
namespace {
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

bool FrameLog::Open(const std::string& path, std::string& error) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fputs("# ns frame p|s\n", file_);
    // The first frame's line goes out at once: a benchmark may be waiting for it.
    lastFlushNs_ = 0;
    return true;
}

void FrameLog::Frame(int64_t frame, bool presented) {
    if (!file_) return;
    const int64_t now = NowNs();
    std::fprintf(file_, "%lld %lld %c\n", static_cast<long long>(now), static_cast<long long>(frame), presented ? 'p' : 's');
    if (now - lastFlushNs_ > 1'000'000'000) {
        std::fflush(file_);
        lastFlushNs_ = now;
    }
}

}  // namespace engine
