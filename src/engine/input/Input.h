// Touches and the back key for this frame, from the platform or injected by tests and the autoplayer.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Keyboard and gamepad navigation: the arrows or d-pad, Tab and Shift+Tab, and Space/Enter or the A button.
enum class NavKey { Up, Down, Left, Right, Next, Previous, Submit };

struct Touch {
    int fingerId = 0;
    Vec2 position;        // screen pixels, origin at the lower-left corner, y up
    Vec2 deltaPosition;   // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // The state of this frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // The back key (Escape) went down this frame.
    static bool BackKeyDown();
    // Text typed this frame (for text fields).
    static const std::string& TextInput();
    // The mouse wheel this frame: notches turned (positive away from the player, so up) and where the pointer was.
    static float WheelDelta();
    static Vec2 WheelPosition();
    // A navigation key went down this frame (each press counts once, key repeats included).
    static bool NavDown(NavKey key);
    static bool AnyNavDown();

    // Events, applied at the start of the next frame in the order given. The mouse is finger 0.
    static void FingerDown(int fingerId, Vec2 screenPos);
    static void FingerMove(int fingerId, Vec2 screenPos);
    static void FingerUp(int fingerId, Vec2 screenPos);
    static void FingerCancel(int fingerId);
    static void BackKey();
    static void Nav(NavKey key);
    static void Text(const std::string& utf8);
    // The wheel turned by `notches` with the pointer at screenPos.
    static void Wheel(Vec2 screenPos, float notches);
    // Is a finger down right now (after this frame's events)?
    static bool IsFingerDown(int fingerId);

    // Called by the frame loop: turns queued events into this frame's touches.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
