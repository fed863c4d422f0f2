// Frame time: delta, scaled and real time, frame count, time scale; the clock is injectable.
#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    // Seconds of the frame that is running (scaled), and unscaled.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled time since start at the beginning of this frame.
    static double time();
    // Unscaled time since start at the beginning of this frame.
    static double realtimeSinceStartup();
    static int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float s);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // The clock: the real clock (default) or a fixed step per frame.
    static void UseFixedStep(double step = 1.0 / 60.0);
    static void UseRealClock();
    static bool IsFixedStep();
    static double FixedStep();

    // Advances the clock by one frame; called by the frame loop before a frame.
    static void BeginFrame();
    // Back to zero (tests and a fresh world).
    static void Reset();
};

}  // namespace engine
