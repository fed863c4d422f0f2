// Easing values against the published formulas, and tween timing, delay and ownership.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

using namespace engine;

// Checks Evaluate against closed-form values, then runs tweens on real objects and looks at what
// their callbacks or transforms hold after a counted number of frames. The counts rest on a frame
// of 1/60 s, so a 0.5 s delay is 30 frames. A tween belongs to an owner object, and destroying or
// stopping that owner ends it. Callbacks write to test locals by reference, so those locals have
// to outlive the frames that run them.
TEST(EaseTest, MatchesTheStandardEquationsAtSamplePoints) {
    struct Case { Ease e; float t; double want; };
    const double s = 1.70158;
    Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::EaseInQuad, 0.5f, 0.25},
        {Ease::EaseOutQuad, 0.5f, 0.75},
        {Ease::EaseInOutQuad, 0.25f, 0.125},
        {Ease::EaseInCubic, 0.5f, 0.125},
        {Ease::EaseOutCubic, 0.5f, 0.875},
        {Ease::EaseInOutCubic, 0.75f, 0.9375},
        {Ease::EaseOutQuart, 0.5f, 0.9375},
        {Ease::EaseInQuint, 0.5f, 0.03125},
        {Ease::EaseOutSine, 0.5f, std::sin(M_PI / 4)},
        {Ease::EaseInOutSine, 0.25f, -0.5 * (std::cos(M_PI * 0.25) - 1)},
        {Ease::EaseOutExpo, 0.5f, 1 - std::pow(2, -5)},
        {Ease::EaseInExpo, 0.5f, std::pow(2, -5)},
        {Ease::EaseInOutExpo, 0.25f, 0.5 * std::pow(2, -5)},
        {Ease::EaseInCirc, 0.5f, 1 - std::sqrt(0.75)},
        {Ease::EaseInBack, 0.5f, 0.25 * ((s + 1) * 0.5 - s)},
        {Ease::EaseOutBack, 0.5f, 0.25 * ((s + 1) * -0.5 + s) + 1},
        {Ease::EaseOutBounce, 0.5f, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
        {Ease::EaseOutElastic, 0.5f, std::pow(2, -5) * std::sin((0.5 - 0.075) * 2 * M_PI / 0.3) + 1},
    };
    // Results must not be clamped to 0..1: the EaseInBack row wants 0.25 * (1.35079 - 1.70158),
    // about -0.088, and EaseOutBack about 1.088.
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.e, c.t), c.want, 1e-5) << static_cast<int>(c.e);
    // Walks the enum by number, so its values must be contiguous; a curve added after
    // EaseInOutBounce would not be covered.
    for (int e = 0; e <= static_cast<int>(Ease::EaseInOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-6) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-6) << e;
    }
}

class TweenTest : public testsupport::EngineFixture {};

TEST_F(TweenTest, DelayThenLinearProgressThenCompletionOnce) {
    Object* o = Object::Create("o");
    float v = -1;
    int done = 0;
    Tweens::Float(o, 0, 60, {.time = 1, .delay = 0.5f, .ease = Ease::Linear, .onComplete = [&] { ++done; }},
                  [&](float x) { v = x; });
    Frames(29);
    EXPECT_EQ(v, -1) << "nothing before the delay is over";
    // Frame 60 is 0.5 s past the delay, halfway from 0 to 60, hence 30; 30 more frames reach the
    // end.
    Frames(31);
    EXPECT_NEAR(v, 30, 1e-3);
    Frames(30);
    EXPECT_NEAR(v, 60, 1e-3);
    EXPECT_EQ(done, 1);
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, MoveToReadsItsStartWhenTheDelayEndsAndDefaultsToEaseOutExpo) {
    Object* o = Object::Create("o");
    Tweens::MoveTo(o, {10, 0, 0}, {.time = 1, .delay = 0.1f});
    o->transform.localPosition = {2, 0, 0};  // moved before the tween begins
    Frames(6 + 30);
    // Start 2, target 10: 2 + 8 * 0.96875 = 9.75. A start read at the call would be 0 and give
    // 9.6875, outside the 0.05 tolerance.
    float want = 2 + 8 * Evaluate(Ease::EaseOutExpo, 0.5f);
    EXPECT_NEAR(o->transform.localPosition.x, want, 0.05);
    Frames(40);
    EXPECT_NEAR(o->transform.localPosition.x, 10, 1e-4);
}

TEST_F(TweenTest, ShakeEndsWhereItStartedAndStopAllStopsOnlyThatOwner) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    a->transform.localPosition = {1, 1, 0};
    Tweens::ShakePosition(a, {0.5f, 0.5f, 0}, {.time = 0.5f});
    float bv = 0;
    Tweens::Float(b, 0, 1, {.time = 2, .ease = Ease::Linear}, [&](float x) { bv = x; });
    Frames(10);
    EXPECT_NE(a->transform.localPosition, (Vec3{1, 1, 0}));
    // Frame 40 is past the shake's 30, so the exact start must be restored; b's tween has 80
    // frames left.
    Frames(30);
    EXPECT_EQ(a->transform.localPosition, (Vec3{1, 1, 0}));
    Tweens::StopAll(b);
    float frozen = bv;
    Frames(10);
    EXPECT_EQ(bv, frozen);
}

TEST_F(TweenTest, DestroyingTheOwnerStopsItsTweens) {
    Object* o = Object::Create("o");
    int calls = 0;
    Tweens::Float(o, 0, 1, {.time = 1}, [&](float) { ++calls; });
    Frames(2);
    Object::Destroy(o);
    int before = calls;
    Frames(5);
    EXPECT_EQ(calls, before);
}
