// Focus moves over what is reachable by a tap, so the keys never press something a finger could not.
#include "engine/ui/KeyNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/FocusOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {
struct State {
    Weak<Object> focused;
    IKeyTarget* target = nullptr;
};
State& S() {
    static State s;
    return s;
}

bool OnScreen(Vec2 p) {
    const Vec2 s = Camera::screenSize;
    return p.x >= 0 && p.y >= 0 && p.x <= s.x && p.y <= s.y;
}

bool IsReachable(Object* obj) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) return false;
    auto* b = obj->GetComponent<Button>();
    if (!b || !b->enabled() || !b->IsInteractable()) return false;
    const Rect r = UiLayout::ScreenRect(obj);
    const Vec2 c = r.center();
    if (r.width <= 0 || r.height <= 0 || !OnScreen(c)) return false;
    // What a tap at its centre would press: not covered by a popup, a blocker or another button.
    return EventSystem::FindHandler<IPointerClickHandler>(EventSystem::RaycastTop(c)) == obj;
}

void Collect(Object* obj, std::vector<Object*>& out) {
    if (!obj->ActiveSelf() || obj->IsDestroyed()) return;
    if (obj->GetComponent<Button>() && IsReachable(obj)) out.push_back(obj);
    for (Object* ch : obj->Children()) Collect(ch, out);
}

// The scale of a 960-pixel-high screen, so the ring keeps its look at every window size.
float Px() { return std::max(1.f, Camera::screenSize.y / 960.f); }

// The list (scroll view) a button sits in, or null.
Object* ListOf(Object* obj) { return obj ? EventSystem::FindHandler<IScrollHandler>(obj) : nullptr; }

// Turns the list as a wheel notch would; true when it moved (the focused button moved with it).
bool Scroll(Object* list, Object* focused, float notches) {
    const Vec2 before = UiLayout::ScreenRect(focused).center();
    for (auto& c : list->Components())
        if (auto* s = dynamic_cast<IScrollHandler*>(c.get())) {
            s->OnScroll(notches);
            break;
        }
    return !(UiLayout::ScreenRect(focused).center() == before);
}

void Press(Object* obj) {
    if (auto* b = obj->GetComponent<Button>()) b->Click();
}
}  // namespace

Color KeyNavigator::ringColor{1.f, 0.78f, 0.22f, 1.f};

Object* KeyNavigator::Focused() { return S().focused.Get(); }
void KeyNavigator::Focus(Object* obj) { S().focused = obj; }
void KeyNavigator::ClearFocus() { S().focused = nullptr; }
void KeyNavigator::SetDefaultTarget(IKeyTarget* t) { S().target = t; }
IKeyTarget* KeyNavigator::DefaultTarget() { return S().target; }

bool KeyNavigator::DefaultTargetHasKeys() {
    return !Focused() && S().target && S().target->WantsKeys();
}

std::vector<Object*> KeyNavigator::Reachable() {
    std::vector<Object*> out;
    for (Canvas* c : Canvas::Sorted()) Collect(c->gameObject(), out);
    // Reading order; centres within a few pixels of height count as one row.
    const float row = 6 * Px();
    std::stable_sort(out.begin(), out.end(), [row](Object* a, Object* b) {
        const Vec2 ca = UiLayout::ScreenRect(a).center(), cb = UiLayout::ScreenRect(b).center();
        if (std::abs(ca.y - cb.y) > row) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
}

Object* KeyNavigator::Nearest(const std::vector<Object*>& candidates, Vec2 from, Vec2 dir, const Object* skip) {
    Object* best = nullptr;
    float bestScore = 0;
    for (Object* o : candidates) {
        if (o == skip) continue;
        const Vec2 d = UiLayout::ScreenRect(o).center() - from;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats nearer but far to the side.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = o;
            bestScore = score;
        }
    }
    return best;
}

void KeyNavigator::Update() {
    State& s = S();
    Object* f = s.focused.Get();
    if (f && !IsReachable(f)) {
        s.focused = nullptr;
        f = nullptr;
    }
    const bool next = Input::NavDown(NavKey::Next), prev = Input::NavDown(NavKey::Previous);
    const bool boardTakes = !f && s.target && s.target->WantsKeys();
    if (next || prev) {
        const std::vector<Object*> all = Reachable();
        if (!all.empty()) {
            auto it = std::find(all.begin(), all.end(), f);
            if (it == all.end()) {
                f = next ? all.front() : all.back();
            } else if (next) {
                // Past the last button the focus goes back to the board when there is one, else round.
                f = it + 1 != all.end() ? *(it + 1) : (s.target && s.target->WantsKeys() ? nullptr : all.front());
            } else {
                f = it != all.begin() ? *(it - 1) : (s.target && s.target->WantsKeys() ? nullptr : all.back());
            }
            s.focused = f;
        }
    } else if (!boardTakes) {
        const struct { NavKey key; Vec2 dir; } arrows[] = {
            {NavKey::Up, {0, 1}}, {NavKey::Down, {0, -1}}, {NavKey::Left, {-1, 0}}, {NavKey::Right, {1, 0}}};
        for (const auto& a : arrows) {
            if (!Input::NavDown(a.key)) continue;
            const std::vector<Object*> all = Reachable();
            if (all.empty()) break;
            if (!f) {
                s.focused = f = all.front();
                break;
            }
            const Vec2 from = UiLayout::ScreenRect(f).center();
            // Inside a list the keys stay in it while it can turn that way: the next row first, then a turn.
            if (Object* list = ListOf(f); list && a.dir.y != 0) {
                std::vector<Object*> rows;
                for (Object* o : all)
                    if (ListOf(o) == list) rows.push_back(o);
                if (Object* n = Nearest(rows, from, a.dir, f)) {
                    s.focused = f = n;
                    break;
                }
                if (Scroll(list, f, a.dir.y)) break;
            }
            if (Object* n = Nearest(all, from, a.dir, f)) s.focused = f = n;
            break;
        }
        if (f && Input::NavDown(NavKey::Submit)) Press(f);
    }
    if (Object* shown = s.focused.Get(); shown && IsReachable(shown))
        FocusOverlay::Add(UiLayout::ScreenRect(shown), ringColor, 3 * Px());
}

}  // namespace engine
