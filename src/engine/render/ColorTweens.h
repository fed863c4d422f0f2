// Colour and alpha tweens of sprite renderers and interface graphics (images, labels), on the owner's object.
#pragma once
#include "engine/tween/Tweens.h"

namespace engine {

class SpriteRenderer;
class Graphic;

TweenId ColorTween(SpriteRenderer* target, Color to, TweenArgs args);
TweenId ColorTween(Graphic* target, Color to, TweenArgs args);
// The colour stays, only its alpha moves.
TweenId AlphaTween(SpriteRenderer* target, float to, TweenArgs args);
TweenId AlphaTween(Graphic* target, float to, TweenArgs args);
// From an explicit alpha (fade-ins that start hidden).
TweenId AlphaTween(SpriteRenderer* target, float from, float to, TweenArgs args);
TweenId AlphaTween(Graphic* target, float from, float to, TweenArgs args);

}  // namespace engine
