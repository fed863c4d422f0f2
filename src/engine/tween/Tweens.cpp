// The tween runner: advanced once a frame, every tween tied to its owner object.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Keeps one flat list of running tweens and moves them along with each call of Advance. The
// factory methods wrap their interpolation in a closure that takes eased progress, and Add stores
// that closure with the owner and the arguments. Advance adds up time, waits out the delay, runs
// the start step once and then feeds eased progress to the closure. Stopping a tween marks it
// dead, and the sweep at the end of Advance takes it out, so indexes stay valid while callbacks
// run.
struct Tween {
    TweenId id;
    Object* owner;
    TweenArgs args;
    std::function<void()> begin;           // reads start values
    std::function<void(float)> apply;      // eased progress in
    // Counts from creation with the delay included; the running time is elapsed minus args.delay.
    double elapsed = 0;
    bool started = false;
    bool dead = false;
    bool forward = true;
};

struct State {
    std::vector<Tween> tweens;
    // Ids start at 1, which leaves 0 free to mean that no tween was made.
    TweenId next = 1;
    bool advancing = false;
};
State& S() { static State s; return s; }

// A null, destroyed or inactive owner gives 0 and queues nothing, so onStart and onComplete do not
// run either. The first value is applied by Advance, not here.
TweenId Add(Object* owner, TweenArgs args, std::function<void()> begin, std::function<void(float)> apply) {
    if (!owner || owner->IsDestroyed()) return 0;
    if (!owner->ActiveInHierarchy()) return 0;  // a tween on an inactive object would be stopped at once anyway
    State& s = S();
    Tween t{s.next++, owner, std::move(args), std::move(begin), std::move(apply)};
    s.tweens.push_back(std::move(t));
    return s.tweens.back().id;
}

}  // namespace

TweenId Tweens::Float(Object* owner, float from, float to, TweenArgs args, std::function<void(float)> f) {
    // The progress is not clamped, so an overshooting ease passes the target: from 10 to 20 with e
    // = 1.1 gives 21.
    return Add(owner, std::move(args), nullptr, [=](float e) { f(from + (to - from) * e); });
}
TweenId Tweens::Vector2(Object* owner, Vec2 from, Vec2 to, TweenArgs args, std::function<void(Vec2)> f) {
    return Add(owner, std::move(args), nullptr, [=](float e) { f(from + (to - from) * e); });
}
TweenId Tweens::Vector3(Object* owner, Vec3 from, Vec3 to, TweenArgs args, std::function<void(Vec3)> f) {
    return Add(owner, std::move(args), nullptr, [=](float e) { f(from + (to - from) * e); });
}
TweenId Tweens::Colour(Object* owner, Color from, Color to, TweenArgs args, std::function<void(Color)> f) {
    return Add(owner, std::move(args), nullptr, [=](float e) {
        f(Color{from.r + (to.r - from.r) * e, from.g + (to.g - from.g) * e, from.b + (to.b - from.b) * e,
                from.a + (to.a - from.a) * e});
    });
}

TweenId Tweens::MoveTo(Object* owner, Vec3 target, TweenArgs args, bool local) {
    // The begin and apply closures share this one start value. Advance runs a copy of apply, and
    // through the pointer that copy still sees what begin stored.
    auto from = std::make_shared<Vec3>();
    return Add(
        owner, std::move(args),
        [=] { *from = local ? owner->transform.localPosition : owner->transform.Position(); },
        [=](float e) {
            // Worked out from the saved start at each step, so rounding does not build up over the
            // frames.
            Vec3 p = *from + (target - *from) * e;
            if (local) owner->transform.localPosition = p;
            else owner->transform.SetPosition(p);
        });
}

// Works in local space, and delta counts from the position read when the delay ends: a start x of
// 5 with delta 3 is at 6.5 when e = 0.5.
TweenId Tweens::MoveBy(Object* owner, Vec3 delta, TweenArgs args) {
    auto from = std::make_shared<Vec3>();
    return Add(
        owner, std::move(args), [=] { *from = owner->transform.localPosition; },
        [=](float e) { owner->transform.localPosition = *from + delta * e; });
}

TweenId Tweens::ScaleTo(Object* owner, Vec3 target, TweenArgs args) {
    auto from = std::make_shared<Vec3>();
    return Add(
        owner, std::move(args), [=] { *from = owner->transform.localScale; },
        [=](float e) { owner->transform.localScale = *from + (target - *from) * e; });
}

// Interpolates the plain number of degrees and does not look for the shorter way round: 350 to 10
// turns back through 180.
TweenId Tweens::RotateTo(Object* owner, float degrees, TweenArgs args) {
    auto from = std::make_shared<float>();
    return Add(
        owner, std::move(args), [=] { *from = owner->transform.localRotationZ; },
        [=](float e) { owner->transform.localRotationZ = *from + (degrees - *from) * e; });
}

TweenId Tweens::ShakePosition(Object* owner, Vec3 amount, TweenArgs args) {
    auto from = std::make_shared<Vec3>();
    // Replaces the caller's ease, because the shake fades through k, which has to fall evenly from
    // 1 to 0.
    args.ease = Ease::Linear;
    return Add(
        owner, std::move(args), [=] { *from = owner->transform.localPosition; },
        [=](float e) {
            float k = 1 - e;
            // The last step writes the saved position back exactly, so no random offset is left
            // behind.
            if (k <= 0) { owner->transform.localPosition = *from; return; }
            // Each axis draws its own random factor. With amount 10 and e = 0.5 the offset lies
            // within 5 either way.
            Vec3 off{amount.x * k * Random::Range(-1.f, 1.f), amount.y * k * Random::Range(-1.f, 1.f),
                     amount.z * k * Random::Range(-1.f, 1.f)};
            owner->transform.localPosition = *from + off;
        });
}

TweenId Tweens::CrossFade(Object* owner, std::function<void(float)> fadeOut, std::function<void(float)> fadeIn,
                          TweenArgs args) {
    return Add(owner, std::move(args), nullptr, [=](float e) {
        // Either callback may be empty. An ease that overshoots to e = 1.1 hands -0.1 to fadeOut.
        if (fadeOut) fadeOut(1 - e);
        if (fadeIn) fadeIn(e);
    });
}

// Marks without erasing, since the call may come from a callback inside the loop of Advance. A
// stopped tween gets no onComplete, and an unknown id changes nothing.
void Tweens::Stop(TweenId id) {
    for (auto& t : S().tweens)
        if (t.id == id) t.dead = true;
}

void Tweens::StopAll(Object* owner) {
    for (auto& t : S().tweens)
        if (t.owner == owner) t.dead = true;
}

bool Tweens::IsTweening(Object* owner) {
    // Entries that are stopped but not yet swept do not count as tweening.
    for (auto& t : S().tweens)
        if (t.owner == owner && !t.dead) return true;
    return false;
}

bool Tweens::IsRunning(TweenId id) {
    for (auto& t : S().tweens)
        if (t.id == id && !t.dead) return true;
    return false;
}

size_t Tweens::Count() {
    size_t n = 0;
    for (auto& t : S().tweens) n += !t.dead;
    return n;
}

void Tweens::Advance() {
    State& s = S();
    s.advancing = true;
    // Callbacks may add tweens (the vector may grow): index loop, and only those present at the start.
    size_t n = s.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        if (s.tweens[i].dead) continue;
        double dt = s.tweens[i].args.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        s.tweens[i].elapsed += dt;
        // Fixed steps of 1/60 s add up with rounding error: a tween of 0.5 s ends on frame 30, not 31.
        constexpr double eps = 1e-5;
        if (s.tweens[i].elapsed + eps < s.tweens[i].args.delay) continue;
        World::Guard("Tween", [&] {
            Tween& t = s.tweens[i];
            if (!t.started) {
                // Set before the callbacks run, so the start step is not repeated on the next
                // frame whatever they do.
                t.started = true;
                if (t.begin) t.begin();
                if (s.tweens[i].args.onStart) s.tweens[i].args.onStart();
            }
        });
        // onStart may have stopped this tween or made the vector grow, so the flag is read again
        // and the reference is taken afresh.
        if (s.tweens[i].dead) continue;
        Tween& t = s.tweens[i];
        // The tolerance above can let a tween through a hair before its delay is over; the max
        // keeps its running time from going negative.
        float run = static_cast<float>(std::max(0.0, t.elapsed - t.args.delay));
        float dur = t.args.time;
        bool finished = false;
        float p;
        // Avoids dividing by zero: the tween jumps to its end value, and a looping one applies
        // that value again each frame.
        if (dur <= 0) {
            p = 1;
            finished = t.args.loop == LoopType::None;
        } else if (t.args.loop == LoopType::None) {
            finished = run + eps >= dur;
            p = finished ? 1.f : run / dur;
        } else {
            // With a time of 2 and a run of 3.5, cycles is 1.75 and whole is 1, so p is 0.75.
            // PingPong mirrors odd cycles, which makes it 0.25.
            float cycles = run / dur;
            int whole = static_cast<int>(cycles);
            p = cycles - whole;
            if (t.args.loop == LoopType::PingPong && (whole % 2 == 1)) p = 1 - p;
        }
        // The ease is applied after the mirroring, so the way back retraces the same curve.
        float e = Evaluate(t.args.ease, p);
        auto apply = t.apply;  // the callback may add tweens and move the vector
        World::Guard("Tween", [&] { apply(e); });
        if (finished && !s.tweens[i].dead) {
            // Marked dead before onComplete, so IsTweening and IsRunning no longer count this
            // tween inside that callback. If apply stopped the tween on its last step, completion
            // is skipped.
            s.tweens[i].dead = true;
            auto done = s.tweens[i].args.onComplete;
            if (done) World::Guard("Tween complete", done);
        }
    }
    // Tweens added during the loop survive this sweep unless already stopped, and get their first
    // step in the next Advance.
    s.tweens.erase(std::remove_if(s.tweens.begin(), s.tweens.end(), [](const Tween& t) { return t.dead; }),
                   s.tweens.end());
    s.advancing = false;
}

void Tweens::Clear() { S().tweens.clear(); }

}  // namespace engine
