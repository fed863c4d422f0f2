// The moment of every frame, one line each (--frame-log), so that a benchmark outside the process can tell when
// the first frame was shown and how evenly the frames came: "NS FRAME p" for a frame presented, "NS FRAME s" for one
// that changed nothing on screen and so was not drawn.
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
    // A frame ended now (steady clock, CLOCK_MONOTONIC, in nanoseconds), presented or not.
    void Frame(int64_t frame, bool presented);

private:
    FILE* file_ = nullptr;
    int64_t lastFlushNs_ = 0;
};

}  // namespace engine
