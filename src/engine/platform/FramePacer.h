// How long the window's loop waits before its next frame, from what the last frame changed on screen: the full
// rate while anything the player looks at moves, a lower one while only scenery (snow) moves, and a sleep until
// input, or until the next timed routine is due, while nothing moves at all.
#pragma once

namespace engine {

enum class FrameChange { None, Ambient, Scene };

struct FramePace {
    double seconds;    // from the start of the last frame to the start of the next
    bool wakeOnInput;  // an event may start the next frame early (never sooner than a full-rate frame)
};

struct FramePacer {
    // Scenery moves slowly: half the full rate keeps it smooth at half the cost.
    static constexpr double kAmbientSeconds = 1.0 / 30.0;
    // With nothing moving the loop still looks in this often, for game code that waits on a condition.
    static constexpr double kIdleSeconds = 0.1;

    // fullRate: frames a second when anything moves. busy: a finger is down, a tween or a download runs.
    // toTimedRoutine: seconds until a timed routine is due, negative when none waits.
    static FramePace Next(FrameChange change, bool busy, double toTimedRoutine, int fullRate);
};

}  // namespace engine
