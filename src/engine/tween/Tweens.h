// Value tweens owned by objects: floats, vectors, colours, moves, scales, shakes and cross-fades.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
using TweenId = uint64_t;

enum class LoopType { None, Loop, PingPong };

struct TweenArgs {
    float time = 1;
    float delay = 0;
    Ease ease = Ease::EaseOutExpo;
    bool ignoreTimeScale = false;
    LoopType loop = LoopType::None;
    std::function<void()> onStart;     // when the delay is over
    std::function<void()> onComplete;  // after the last update (not for looping tweens)
};

class Tweens {
public:
    static TweenId Float(Object* owner, float from, float to, TweenArgs args, std::function<void(float)> onUpdate);
    static TweenId Vector2(Object* owner, Vec2 from, Vec2 to, TweenArgs args, std::function<void(Vec2)> onUpdate);
    static TweenId Vector3(Object* owner, Vec3 from, Vec3 to, TweenArgs args, std::function<void(Vec3)> onUpdate);
    static TweenId Colour(Object* owner, Color from, Color to, TweenArgs args, std::function<void(Color)> onUpdate);
    // Transform tweens of the owner; the start value is read when the delay is over.
    static TweenId MoveTo(Object* owner, Vec3 target, TweenArgs args, bool local = true);
    static TweenId MoveBy(Object* owner, Vec3 delta, TweenArgs args);
    static TweenId ScaleTo(Object* owner, Vec3 target, TweenArgs args);
    static TweenId RotateTo(Object* owner, float degrees, TweenArgs args);
    // Random offsets of up to amount that die down over the time; the object ends where it started.
    static TweenId ShakePosition(Object* owner, Vec3 amount, TweenArgs args);
    // fadeOut goes 1 → 0 while fadeIn goes 0 → 1.
    static TweenId CrossFade(Object* owner, std::function<void(float)> fadeOut, std::function<void(float)> fadeIn,
                             TweenArgs args);

    static void Stop(TweenId id);
    static void StopAll(Object* owner);
    static bool IsTweening(Object* owner);
    static bool IsRunning(TweenId id);
    static size_t Count();
    // Called once a frame by the frame loop.
    static void Advance();
    static void Clear();
};

}  // namespace engine
