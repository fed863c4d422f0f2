// The frame clock shared by routines, tweens and components.
#include "engine/core/Time.h"

#include <chrono>

namespace engine {
namespace {
struct State {
    double time = 0, real = 0;
    float delta = 0, unscaledDelta = 0, scale = 1;
    int64_t frame = 0;
    int fps = 60;
    bool fixed = false;
    double step = 1.0 / 60.0;
    bool started = false;
    std::chrono::steady_clock::time_point last{};
};
State& S() { static State s; return s; }
}  // namespace

float Time::deltaTime() { return S().delta; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
double Time::time() { return S().time; }
double Time::realtimeSinceStartup() { return S().real; }
int64_t Time::frameCount() { return S().frame; }
float Time::timeScale() { return S().scale; }
// A negative scale becomes 0, which stops scaled time while unscaled time runs on.
void Time::SetTimeScale(float s) { S().scale = s < 0 ? 0 : s; }
int Time::targetFrameRate() { return S().fps; }
void Time::SetTargetFrameRate(int fps) { S().fps = fps; }
void Time::UseFixedStep(double step) { S().fixed = true; S().step = step; }
// Forgets the last reading, so the next frame measures 0 instead of the whole span spent on fixed
// steps.
void Time::UseRealClock() { S().fixed = false; S().started = false; }
bool Time::IsFixedStep() { return S().fixed; }
double Time::FixedStep() { return S().step; }

void Time::BeginFrame() {
    State& s = S();
    double dt;
    if (s.fixed) {
        dt = s.step;
    } else {
        auto now = std::chrono::steady_clock::now();
        dt = s.started ? std::chrono::duration<double>(now - s.last).count() : 0.0;
        s.started = true;
        s.last = now;
        // The cap applies before scaling, so real time is held back too: a stall of 2 s adds 0.1 s
        // to both clocks at scale 1.
        if (dt > 0.1) dt = 0.1;  // a stall (debugger, window drag) must not jump animations
    }
    // The first frame on the real clock has no earlier reading and leaves the times at zero. A
    // fixed step counts from the first frame.
    if (s.frame > 0 || s.fixed) {
        s.unscaledDelta = static_cast<float>(dt);
        s.delta = static_cast<float>(dt * s.scale);
        s.real += dt;
        s.time += dt * s.scale;
    }
    // Frame numbers start at 1, as the count rises before the frame's callbacks run.
    s.frame++;
}

// Keeps the choice of clock and the step; everything else, time scale and target rate included,
// returns to its default.
void Time::Reset() {
    State& s = S();
    bool fixed = s.fixed;
    double step = s.step;
    s = State{};
    s.fixed = fixed;
    s.step = step;
}

}  // namespace engine
