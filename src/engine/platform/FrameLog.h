// The moments frames reach the screen, one line each (--frame-log), so that a benchmark outside the process can
// tell when the first frame was shown and how evenly the frames came.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Starts a new file; false with error set when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool open() const { return file_ != nullptr; }
    // A frame was presented now: writes the steady clock (CLOCK_MONOTONIC) in nanoseconds and the frame number.
    void Presented(int64_t frame);

private:
    FILE* file_ = nullptr;
    int64_t lastFlushNs_ = 0;
};

}  // namespace engine
