// Per-frame touch phases from a queue of finger events. A press and a release or move in the same frame are
// kept apart (Began this frame, Moved or Ended the next), so no tap is ever lost and no fling becomes one.
#include "engine/input/Input.h"

#include <algorithm>
#include <deque>
#include <map>

namespace engine {
namespace {

enum class EvKind { Down, Move, Up, Cancel, Back, Text, Wheel, Nav };
struct Event {
    EvKind kind;
    int finger;  // the key for Nav
    Vec2 pos;
    std::string text;
    float notches = 0;
};

struct Finger {
    Vec2 pos, lastPos;
    bool down = false;
    bool beganThisFrame = false;
    bool moved = false;
    bool ended = false;
    bool canceled = false;
};

struct State {
    std::deque<Event> queue;
    std::map<int, Finger> fingers;
    std::vector<Touch> touches;
    bool back = false;
    std::string text;
    float wheel = 0;
    Vec2 wheelPos;
    unsigned nav = 0;  // bit per NavKey
};
State& S() { static State s; return s; }

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[index];
}
const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::BackKeyDown() { return S().back; }
const std::string& Input::TextInput() { return S().text; }
float Input::WheelDelta() { return S().wheel; }
Vec2 Input::WheelPosition() { return S().wheelPos; }
bool Input::NavDown(NavKey key) { return (S().nav >> static_cast<unsigned>(key)) & 1u; }
bool Input::AnyNavDown() { return S().nav != 0; }

void Input::FingerDown(int f, Vec2 p) { S().queue.push_back({EvKind::Down, f, p, {}}); }
void Input::FingerMove(int f, Vec2 p) { S().queue.push_back({EvKind::Move, f, p, {}}); }
void Input::FingerUp(int f, Vec2 p) { S().queue.push_back({EvKind::Up, f, p, {}}); }
void Input::FingerCancel(int f) { S().queue.push_back({EvKind::Cancel, f, {}, {}}); }
void Input::BackKey() { S().queue.push_back({EvKind::Back, 0, {}, {}}); }
void Input::Nav(NavKey k) { S().queue.push_back({EvKind::Nav, static_cast<int>(k), {}, {}}); }
void Input::Text(const std::string& t) { S().queue.push_back({EvKind::Text, 0, {}, t}); }
void Input::Wheel(Vec2 p, float notches) { S().queue.push_back({EvKind::Wheel, 0, p, {}, notches}); }

bool Input::IsFingerDown(int f) {
    auto it = S().fingers.find(f);
    return it != S().fingers.end() && it->second.down && !it->second.ended && !it->second.canceled;
}

void Input::BeginFrame() {
    State& s = S();
    // Fingers that ended last frame are gone now.
    for (auto it = s.fingers.begin(); it != s.fingers.end();)
        it = (it->second.ended || it->second.canceled) ? s.fingers.erase(it) : std::next(it);
    for (auto& [id, f] : s.fingers) {
        f.lastPos = f.pos;
        f.beganThisFrame = false;
        f.moved = false;
    }
    s.back = false;
    s.text.clear();
    s.wheel = 0;
    s.nav = 0;

    while (!s.queue.empty()) {
        Event& e = s.queue.front();
        if (e.kind == EvKind::Back) { s.back = true; s.queue.pop_front(); continue; }
        if (e.kind == EvKind::Text) { s.text += e.text; s.queue.pop_front(); continue; }
        if (e.kind == EvKind::Wheel) {
            // Turns in one frame add up; the pointer is where the last one happened.
            s.wheel += e.notches;
            s.wheelPos = e.pos;
            s.queue.pop_front();
            continue;
        }
        if (e.kind == EvKind::Nav) {
            // Two presses of one key in a frame would read as one: the second waits for the next frame.
            const unsigned bit = 1u << static_cast<unsigned>(e.finger);
            if (s.nav & bit) break;
            s.nav |= bit;
            s.queue.pop_front();
            continue;
        }
        auto it = s.fingers.find(e.finger);
        if (e.kind == EvKind::Down) {
            if (it != s.fingers.end()) {
                if (it->second.beganThisFrame || it->second.ended) break;  // keep for the next frame
                it->second.pos = e.pos;  // a second down without an up: treat as a move
                it->second.moved = true;
            } else {
                Finger f;
                f.pos = f.lastPos = e.pos;
                f.down = true;
                f.beganThisFrame = true;
                s.fingers[e.finger] = f;
            }
        } else if (e.kind == EvKind::Move) {
            if (it == s.fingers.end()) { s.queue.pop_front(); continue; }
            // A press is seen where it happened: moves that came in the same frame (a fast fling during a slow
            // frame) wait for the next one, or the whole fling would look like a tap where it ended.
            if (it->second.ended || it->second.beganThisFrame) break;
            it->second.moved = it->second.moved || !(it->second.pos == e.pos);
            it->second.pos = e.pos;
        } else {  // Up or Cancel
            if (it == s.fingers.end()) { s.queue.pop_front(); continue; }
            if (it->second.beganThisFrame) break;  // let Began be seen for a frame first
            it->second.pos = e.kind == EvKind::Up ? e.pos : it->second.pos;
            if (e.kind == EvKind::Up) it->second.ended = true;
            else it->second.canceled = true;
        }
        s.queue.pop_front();
    }

    s.touches.clear();
    for (auto& [id, f] : s.fingers) {
        Touch t;
        t.fingerId = id;
        t.position = f.pos;
        t.deltaPosition = f.pos - f.lastPos;
        if (f.beganThisFrame) t.phase = TouchPhase::Began;
        else if (f.canceled) t.phase = TouchPhase::Canceled;
        else if (f.ended) t.phase = TouchPhase::Ended;
        else if (f.moved) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        s.touches.push_back(t);
    }
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
