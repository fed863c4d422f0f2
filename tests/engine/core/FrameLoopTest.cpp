// The frame order, activation, routines and scene changes of the engine core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// The order of entries is the order of the calls: component callbacks, routines, the render hook
// and tweens all append here. Tests clear it midway to look at one frame or one scene switch
// alone.
std::vector<std::string> g_events;

// id is read at each call, so setting it after Awake has run changes only later entries.
struct Recorder : Component {
    std::string id = "r";
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
    void Start() override { g_events.push_back(id + ".Start"); }
    void Update() override { g_events.push_back(id + ".Update"); }
    void LateUpdate() override { g_events.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
};

// Counts live coroutine frames: a frame destroyed while suspended must run its locals' destructors.
int g_liveGuards = 0;
struct Guard {
    Guard() { ++g_liveGuards; }
    ~Guard() { --g_liveGuards; }
};

// Routines that wait in different ways and leave their trace in resumedAt, steps or g_events. A
// resumedAt of -1 means that no timed or conditional wait has ended yet.
struct Sequencer : Component {
    int64_t resumedAt = -1;
    int steps = 0;
    Routine WaitSeconds(double t) {
        co_await Seconds(t);
        resumedAt = Time::frameCount();
    }
    Routine NextAndEnd() {
        co_await NextFrame();
        g_events.push_back("routine.NextFrame");
        co_await EndOfFrame();
        g_events.push_back("routine.EndOfFrame");
    }
    // The loop has no exit, so g goes away only when the suspended frame is destroyed from
    // outside. That makes g_liveGuards a direct test of whether stopping a routine frees its
    // frame.
    Routine Forever() {
        Guard g;
        for (;;) {
            co_await NextFrame();
            ++steps;
        }
    }
    // Writes through a pointer into the local v of Parent, which lives in the suspended parent's
    // frame. That frame must therefore outlive this routine.
    Routine Child(int* out) {
        Guard g;
        co_await Seconds(0.1);
        *out = 7;
    }
    // Suspends until Child has finished, so v is 7 when it is doubled and out receives 14. While
    // it waits, out keeps its old value.
    Routine Parent(int* out) {
        int v = 0;
        co_await Child(&v);
        *out = v * 2;
    }
    // The wait comes first so that the exception leaves the routine while a frame resumes it, not
    // inside StartRoutine, which runs a body up to its first wait.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine WaitUntilFlag(bool* flag) {
        co_await Until([flag] { return *flag; });
        resumedAt = Time::frameCount();
    }
};

class FrameLoopTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
        g_liveGuards = 0;
    }
};

}  // namespace

TEST_F(FrameLoopTest, OneFrameRunsInTheDocumentedOrder) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>();
    auto* seq = o->AddComponent<Sequencer>();
    World::Get().SetRenderHook([] { g_events.push_back("render"); });
    Frames(1);  // Start and the first Update
    // Runs at once up to the NextFrame wait. Both of its entries then fall in the one measured
    // frame, because EndOfFrame waits for the end of the same frame.
    seq->StartRoutine(seq->NextAndEnd());
    // The tween lasts 60 frames at 1/60 s, so it is still running in the measured frame. The
    // setter adds an entry only if the last one differs, so several calls in a row count as one.
    Tweens::Float(o, 0, 1, {.time = 1}, [](float) {
        if (g_events.empty() || g_events.back() != "tween") g_events.push_back("tween");
    });
    g_events.clear();
    Frames(1);
    std::vector<std::string> want = {"r.Update", "routine.NextFrame", "tween", "r.LateUpdate", "render",
                                     "routine.EndOfFrame"};
    EXPECT_EQ(g_events, want);
    (void)r;
}

TEST_F(FrameLoopTest, AwakeAndEnableWaitForTheBuildScopeAndStartPrecedesFirstUpdate) {
    Recorder* r;
    {
        // Holds back Awake and OnEnable until the closing brace destroys it, and then both run
        // without a frame being stepped.
        BuildScope scope;
        Object* o = Object::Create("o");
        r = o->AddComponent<Recorder>();
        r->id = "wired";  // set before Awake, as a scene file would
        EXPECT_TRUE(g_events.empty());
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"wired.Awake", "wired.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_events.at(2), "wired.Start");
    EXPECT_EQ(g_events.at(3), "wired.Update");
}

TEST_F(FrameLoopTest, DeactivatingStopsRoutinesAndTweensInTheSameFrame) {
    Object* parent = Object::Create("parent");
    Object* child = Object::Create("child", parent);
    auto* seq = child->AddComponent<Sequencer>();
    seq->StartRoutine(seq->Forever());
    float last = -1;
    // Linear from 0 to 100 in 600 frames moves last by about 0.17 a frame, so a tween that kept
    // running would show in the comparison with frozen.
    Tweens::Float(child, 0, 100, {.time = 10, .ease = Ease::Linear}, [&](float v) { last = v; });
    Frames(3);
    EXPECT_EQ(seq->steps, 3);
    EXPECT_EQ(g_liveGuards, 1);
    parent->SetActive(false);
    EXPECT_EQ(g_liveGuards, 0) << "the suspended frame is destroyed at once";
    EXPECT_FALSE(Tweens::IsTweening(child));
    EXPECT_FALSE(child->ActiveInHierarchy());
    float frozen = last;
    Frames(5);
    EXPECT_EQ(seq->steps, 3);
    EXPECT_EQ(last, frozen);
    // Re-activation does not bring the routine back.
    parent->SetActive(true);
    Frames(2);
    EXPECT_EQ(seq->steps, 3);
}

TEST_F(FrameLoopTest, SecondsResumesOnTheFirstFrameAtWhichTheTimeHasPassed) {
    struct Case { double wait; int64_t frames; };
    // 1/60 s steps: 0.5 s is exactly 30 frames; a hair less also 30; a hair more 31.
    for (Case c : {Case{0.5 - 1e-4, 30}, Case{0.5, 30}, Case{0.5 + 1e-4, 31}, Case{0.0, 1}, Case{1.0 / 60, 1}}) {
        // Each case gets an empty world and a restarted clock, so no rounding or waiting routine
        // carries over from the case before.
        World::Reset();
        Time::Reset();
        Object* o = Object::Create("o");
        auto* seq = o->AddComponent<Sequencer>();
        Frames(1);
        int64_t start = Time::frameCount();
        seq->StartRoutine(seq->WaitSeconds(c.wait));
        // The limit of 40 lies above the longest expected wait of 31, and it turns a routine that
        // never resumes into a failed check instead of an endless loop.
        for (int i = 0; i < 40 && seq->resumedAt < 0; ++i) Frames(1);
        EXPECT_EQ(seq->resumedAt - start, c.frames) << "wait " << c.wait;
    }
}

TEST_F(FrameLoopTest, TimeScaleSlowsSecondsButNotRealSeconds) {
    Object* o = Object::Create("o");
    auto* seq = o->AddComponent<Sequencer>();
    Time::SetTimeScale(0.5f);
    Frames(1);
    int64_t start = Time::frameCount();
    // Each frame adds 1/120 s of scaled time, so 0.5 s takes 60 frames. The 70 frames below leave
    // room, and resumedAt still holds the exact one.
    seq->StartRoutine(seq->WaitSeconds(0.5));
    Frames(70);
    EXPECT_EQ(seq->resumedAt - start, 60);
    Time::SetTimeScale(1);
}

TEST_F(FrameLoopTest, AwaitingAChildRoutineResumesTheParentWithItsResult) {
    Object* o = Object::Create("o");
    auto* seq = o->AddComponent<Sequencer>();
    int out = 0;
    seq->StartRoutine(seq->Parent(&out));
    Frames(5);
    EXPECT_EQ(out, 0);
    Frames(2);  // 0.1 s = 6 frames
    EXPECT_EQ(out, 14);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

TEST_F(FrameLoopTest, StoppingAParentDestroysTheSuspendedChild) {
    Object* o = Object::Create("o");
    auto* seq = o->AddComponent<Sequencer>();
    int out = 0;
    RoutineId id = seq->StartRoutine(seq->Parent(&out));
    Frames(1);
    // Child holds the only guard, so the count shows whether stopping the parent also destroys the
    // nested frame.
    EXPECT_EQ(g_liveGuards, 1);
    seq->StopRoutine(id);
    EXPECT_EQ(g_liveGuards, 0);
    Frames(10);
    EXPECT_EQ(out, 0);
}

TEST_F(FrameLoopTest, AnExceptionInARoutineIsLoggedAndTheGameGoesOn) {
    Object* o = Object::Create("o");
    auto* seq = o->AddComponent<Sequencer>();
    int before = Log::Count(LogType::Exception);
    seq->StartRoutine(seq->Throws());
    Frames(2);
    EXPECT_EQ(Log::Count(LogType::Exception), before + 1);
    seq->StartRoutine(seq->Forever());
    Frames(2);
    EXPECT_EQ(seq->steps, 2);
}

TEST_F(FrameLoopTest, UntilChecksItsConditionOnLaterFrames) {
    Object* o = Object::Create("o");
    auto* seq = o->AddComponent<Sequencer>();
    bool flag = true;
    Frames(1);
    int64_t start = Time::frameCount();
    // The condition already holds here, yet the routine resumes on the next frame and not within
    // StartRoutine.
    seq->StartRoutine(seq->WaitUntilFlag(&flag));
    Frames(1);
    EXPECT_EQ(seq->resumedAt, start + 1);
    flag = false;
    // Back to the marker value, or the earlier result would hide that the second routine is still
    // waiting.
    seq->resumedAt = -1;
    seq->StartRoutine(seq->WaitUntilFlag(&flag));
    Frames(5);
    EXPECT_EQ(seq->resumedAt, -1);
    flag = true;
    Frames(1);
    EXPECT_EQ(seq->resumedAt, Time::frameCount());
}

TEST_F(FrameLoopTest, LoadAsyncHoldsAtNinetyPercentAndOnlySurvivorsRemain) {
    Scenes::Register("Next", [](Scene&) { Object::Create("fresh")->AddComponent<Recorder>()->id = "fresh"; });
    Object* keep = Object::Create("Keeper");
    auto* kr = keep->AddComponent<Recorder>();
    kr->id = "keep";
    Scenes::DontDestroyOnLoad(keep);
    Object* gone = Object::Create("Gone");
    gone->AddComponent<Recorder>()->id = "gone";
    Weak<Object> goneRef(gone);

    auto op = Scenes::LoadAsync("Next");
    // Loading may go on, but the switch is held back: progress stops at 0.9 and the old scene
    // stays whole until the flag is set.
    op->allowSceneActivation = false;
    Frames(20);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(Scenes::Find("Gone"), nullptr);

    // From here the list covers just the frame of the switch, so a missing keep.OnDisable means
    // that the survivor was not turned off in passing.
    g_events.clear();
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(Scenes::ActiveName(), "Next");
    EXPECT_FALSE(goneRef) << "the weak handle knows its target is gone";
    EXPECT_EQ(Scenes::Find("Gone"), nullptr);
    ASSERT_NE(Scenes::Find("Keeper"), nullptr);
    ASSERT_NE(Scenes::Find("fresh"), nullptr);
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "gone.OnDestroy"), g_events.end());
    EXPECT_EQ(std::find(g_events.begin(), g_events.end(), "keep.OnDisable"), g_events.end());
    g_events.clear();
    Frames(1);
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "keep.Update"), g_events.end());
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "fresh.Start"), g_events.end());
}

TEST_F(FrameLoopTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    int built = 0;
    Scenes::Register("A", [&](Scene&) { ++built; Object::Create("inA"); });
    Object::Create("old");
    Scenes::Load("A");
    EXPECT_NE(Scenes::Find("old"), nullptr) << "nothing changes before the frame ends";
    Frames(1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Scenes::Find("old"), nullptr);
    EXPECT_NE(Scenes::Find("inA"), nullptr);
}

TEST_F(FrameLoopTest, FindSeesOnlyActiveObjectsAndChildPathsSeeAll) {
    Object* root = Object::Create("root");
    Object* a = Object::Create("a", root);
    Object::Create("b", a);
    a->SetActive(false);
    // b is active itself, but its parent is not, and Find goes by the state of the whole chain.
    // FindChild below walks names from root and ignores that state.
    EXPECT_EQ(Scenes::Find("b"), nullptr);
    ASSERT_NE(root->FindChild("a/b"), nullptr);
    EXPECT_EQ(root->FindChild("a/c"), nullptr);
}

TEST_F(FrameLoopTest, DisablingAComponentCallsOnDisableOnceAndStopsItsRoutines) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>();
    auto* seq = o->AddComponent<Sequencer>();
    seq->StartRoutine(seq->Forever());
    Frames(1);
    g_events.clear();
    r->SetEnabled(false);
    r->SetEnabled(false);
    seq->SetEnabled(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.OnDisable"}));
    EXPECT_EQ(g_liveGuards, 0);
    Frames(1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r.Update"), 0);
}

TEST_F(FrameLoopTest, PauseReachesLiveComponents) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* p = Object::Create("p")->AddComponent<Pausable>();
    World::Get().SendApplicationPause(true);
    World::Get().SendApplicationPause(false);
    EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

namespace {
struct CaptureHolder : Component {
    long seen = -1;
    // sp is taken by value, so the coroutine frame owns one reference and the lambda's capture
    // adds another while the wait lasts.
    Routine WaitWithSharedCapture(std::shared_ptr<int> sp, bool* flag) {
        co_await Until([sp, flag] { return *flag; });
        // The condition is a temporary of the co_await expression and is gone by now. Its release
        // leaves two owners; releasing it twice would give a lower count.
        seen = sp.use_count();
    }
};
}  // namespace

// The compiler must not destroy a condition's captures twice: a shared capture keeps its count.
TEST_F(FrameLoopTest, ConditionCapturesAreReleasedExactlyOnce) {
    auto* h = Object::Create("o")->AddComponent<CaptureHolder>();
    auto sp = std::make_shared<int>(1);
    bool flag = false;
    h->StartRoutine(h->WaitWithSharedCapture(sp, &flag));
    Frames(2);
    flag = true;
    Frames(1);
    EXPECT_EQ(h->seen, 2) << "the routine's parameter and the test's pointer";
    EXPECT_EQ(sp.use_count(), 1);
}

TEST_F(FrameLoopTest, TheNextTimedRoutineIsDueWhenItsSecondsAreOverInRealTime) {
    Object* o = Object::Create("o");
    auto* seq = o->AddComponent<Sequencer>();
    Frames(1);
    EXPECT_LT(World::Get().SecondsToNextTimedRoutine(), 0) << "nothing waits on time";
    seq->StartRoutine(seq->Forever());
    Frames(1);
    EXPECT_LT(World::Get().SecondsToNextTimedRoutine(), 0) << "a per-frame routine has no due time";
    seq->StartRoutine(seq->WaitSeconds(0.5));
    EXPECT_NEAR(World::Get().SecondsToNextTimedRoutine(), 0.5, 1e-9);
    Frames(15);  // a quarter second of 1/60 s steps
    EXPECT_NEAR(World::Get().SecondsToNextTimedRoutine(), 0.25, 1e-9);
    int out = 0;
    seq->StartRoutine(seq->Parent(&out));  // waits 0.1 s inside a child routine
    EXPECT_NEAR(World::Get().SecondsToNextTimedRoutine(), 0.1, 1e-9) << "the earliest wins, nested waits count";
    seq->StopAllRoutines();
    EXPECT_LT(World::Get().SecondsToNextTimedRoutine(), 0) << "stopped routines are never due";
}

TEST_F(FrameLoopTest, ScaledSecondsAreDueLaterInRealTimeAndNeverWhileTimeStands) {
    Object* o = Object::Create("o");
    auto* seq = o->AddComponent<Sequencer>();
    Frames(1);
    Time::SetTimeScale(0.5f);
    seq->StartRoutine(seq->WaitSeconds(0.5));
    // Half a second of scaled time at half speed takes 0.5 / 0.5 = 1 s of real time.
    EXPECT_NEAR(World::Get().SecondsToNextTimedRoutine(), 1.0, 1e-9);
    Time::SetTimeScale(0);
    // At scale zero the wait cannot end, which is reported with the same kind of negative value as
    // no wait at all.
    EXPECT_LT(World::Get().SecondsToNextTimedRoutine(), 0);
    Time::SetTimeScale(1);
}
