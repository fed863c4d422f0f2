// The loop's pace from the last frame's change.
#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

// Turns the last frame's change into a wait never shorter than a full-rate frame: idle at 60 fps,
// a routine due in 0.05 s gives 0.05, one due now 1/60.
FramePace FramePacer::Next(FrameChange change, bool busy, double toTimedRoutine, int fullRate) {
    const double full = 1.0 / std::max(1, fullRate);
    if (busy || change == FrameChange::Scene) return {full, false};
    if (change == FrameChange::Ambient) return {std::max(full, kAmbientSeconds), true};
    double wait = kIdleSeconds;
    if (toTimedRoutine >= 0) wait = std::min(wait, toTimedRoutine);
    return {std::max(full, wait), true};
}

}  // namespace engine
