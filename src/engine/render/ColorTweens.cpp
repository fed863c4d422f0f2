// Colour tweens over the engine's value tweens; the start colour is read when the tween is made.
#include "engine/render/ColorTweens.h"

#include "engine/core/Weak.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
// Starts colour and alpha tweens on the target's game object, through one template for each kind
// that serves both component types. The setter holds a weak reference and resolves it on every
// step, so a target that has gone is skipped rather than written through a stale pointer. A null
// target starts nothing and gives id 0.
template <class T>
TweenId ColourOf(T* t, Color to, TweenArgs args) {
    if (!t) return 0;
    Weak<T> w(t);
    return Tweens::Colour(t->gameObject(), t->color, to, std::move(args), [w](Color c) {
        if (T* p = w.Get()) p->color = c;
    });
}
template <class T>
TweenId AlphaOf(T* t, float from, float to, TweenArgs args) {
    if (!t) return 0;
    Weak<T> w(t);
    return Tweens::Float(t->gameObject(), from, to, std::move(args), [w](float a) {
        if (T* p = w.Get()) p->color.a = a;
    });
}
}  // namespace

TweenId ColorTween(SpriteRenderer* t, Color to, TweenArgs a) { return ColourOf(t, to, std::move(a)); }
TweenId ColorTween(Graphic* t, Color to, TweenArgs a) { return ColourOf(t, to, std::move(a)); }
// Null is tested here as well because the starting alpha is read before AlphaOf can make its own
// check.
TweenId AlphaTween(SpriteRenderer* t, float to, TweenArgs a) { return t ? AlphaOf(t, t->color.a, to, std::move(a)) : 0; }
TweenId AlphaTween(Graphic* t, float to, TweenArgs a) { return t ? AlphaOf(t, t->color.a, to, std::move(a)) : 0; }
TweenId AlphaTween(SpriteRenderer* t, float from, float to, TweenArgs a) { return AlphaOf(t, from, to, std::move(a)); }
TweenId AlphaTween(Graphic* t, float from, float to, TweenArgs a) { return AlphaOf(t, from, to, std::move(a)); }

}  // namespace engine
