// Robert Penner's easing equations in normalised form (start 0, change 1, duration 1).
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {
// Turns linear progress into eased progress: Evaluate clamps t to 0..1 and picks the formula for
// the requested curve. OutBounce supplies all three bounce curves, which mirror it or squeeze it
// into half the range. The back and elastic curves pass outside 0..1 on the way, so callers must
// accept such results.
float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    // Shifting t centres this arc on 1.5 / 2.75, where it dips to 0.75; at both ends it is back at
    // 1, so it joins its neighbours without a jump.
    if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
    if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease e, float t) {
    t = Clamp01(t);
    // Sets how far the back curves overshoot: about 10 % for the in and out forms.
    const float s = 1.70158f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::EaseInQuad: return t * t;
        case Ease::EaseOutQuad: return -t * (t - 2);
        case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::EaseInCubic: return t * t * t;
        case Ease::EaseOutCubic: { float u = t - 1; return u * u * u + 1; }
        case Ease::EaseInOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // u runs from -1 to 0 over the second half. At t = 0.5 both branches give 0.5, and at
            // 0.75 this one gives 0.9375.
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::EaseInQuart: return t * t * t * t;
        case Ease::EaseOutQuart: { float u = t - 1; return 1 - u * u * u * u; }
        case Ease::EaseInOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            // Here u starts at -0.5, so the factor 8 makes the halves meet: 1 - 8 / 16 = 0.5.
            float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::EaseInQuint: return t * t * t * t * t;
        case Ease::EaseOutQuint: { float u = t - 1; return 1 + u * u * u * u * u; }
        case Ease::EaseInOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u * u * u + 1;
        }
        case Ease::EaseInSine: return 1 - std::cos(t * kPi / 2);
        case Ease::EaseOutSine: return std::sin(t * kPi / 2);
        case Ease::EaseInOutSine: return -0.5f * (std::cos(kPi * t) - 1);
        // The power alone would give 2^-10, about 0.001, at t = 0; the test makes the start exact,
        // as the one below does for the end.
        case Ease::EaseInExpo: return t == 0 ? 0 : std::pow(2.f, 10 * (t - 1));
        case Ease::EaseOutExpo: return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::EaseInOutExpo: {
            if (t == 0 || t == 1) return t;
            if (t < 0.5f) return 0.5f * std::pow(2.f, 20 * t - 10);
            return 1 - 0.5f * std::pow(2.f, -20 * t + 10);
        }
        case Ease::EaseInCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::EaseOutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
        case Ease::EaseInOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::EaseInBack: return t * t * ((s + 1) * t - s);
        case Ease::EaseOutBack: { float u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
        case Ease::EaseInOutBack: {
            float s2 = s * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
            u -= 2;
            return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
        }
        case Ease::EaseInElastic: {
            // The decaying sine leaves a small remainder at the far end, so both ends are returned
            // exactly.
            if (t == 0 || t == 1) return t;
            const float p = 0.3f;
            float u = t - 1;
            return -std::pow(2.f, 10 * u) * std::sin((u - p / 4) * (2 * kPi) / p);
        }
        case Ease::EaseOutElastic: {
            if (t == 0 || t == 1) return t;
            const float p = 0.3f;
            return std::pow(2.f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
        }
        case Ease::EaseInOutElastic: {
            if (t == 0 || t == 1) return t;
            const float p = 0.3f * 1.5f;
            float u = 2 * t - 1;
            if (u < 0) return -0.5f * std::pow(2.f, 10 * u) * std::sin((u - p / 4) * (2 * kPi) / p);
            return std::pow(2.f, -10 * u) * std::sin((u - p / 4) * (2 * kPi) / p) * 0.5f + 1;
        }
        // An in curve is the out curve reversed in time and value.
        case Ease::EaseInBounce: return 1 - OutBounce(1 - t);
        case Ease::EaseOutBounce: return OutBounce(t);
        case Ease::EaseInOutBounce:
            // At t = 0.25, OutBounce(0.5) is 0.765625, so the result is (1 - 0.765625) / 2, about
            // 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
    }
    // Reached only for a value outside the listed cases, which then acts as linear.
    return t;
}

}  // namespace engine
