// One frame of the engine core with 1,000 updating objects and 200 suspended routines.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Writing the rotation on every update changes the object's transform each frame. At the fixed
// 1/60 s step the angle grows by 90 / 60 = 1.5 a frame.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90; transform().localRotationZ = angle; }
};
struct Waiter : Component {
    int ticks = 0;
    // A 1000 s wait lasts about 60,000 fixed steps, so in nearly every measured frame the routine
    // is merely suspended. The endless loop keeps it from finishing, which holds the routine count
    // steady.
    Routine Wait() {
        for (;;) {
            co_await Seconds(1000);
            ++ticks;
        }
    }
    void Start() override { StartRoutine(Wait()); }
};
}  // namespace

static void BM_FrameWith1000ObjectsAnd200Routines(benchmark::State& state) {
    World::Reset();
    Log::SetQuiet(true);
    Time::UseFixedStep(1.0 / 60.0);
    Object* root = Object::Create("root");
    for (int i = 0; i < 1000; ++i) Object::Create("o" + std::to_string(i), root)->AddComponent<Spinner>();
    for (int i = 0; i < 200; ++i) Object::Create("w" + std::to_string(i), root)->AddComponent<Waiter>();
    // One untimed frame keeps first-frame work out of the measurement.
    World::Get().Frame();
    for (auto _ : state) World::Get().Frame();
    state.counters["routines"] = static_cast<double>(World::Get().RoutineCount());
    World::Reset();
}
BENCHMARK(BM_FrameWith1000ObjectsAnd200Routines)->Unit(benchmark::kMicrosecond);
