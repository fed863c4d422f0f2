// What the board asks of the scene around it; the host that does nothing, and the one registered.
#include "puzzle/BoardHost.h"

#include "engine/core/Object.h"
#include "engine/core/OwnedHook.h"
#include "engine/input/Camera.h"
#include "puzzle/ObjectTemplate.h"

namespace {

// Holds the one registered host and the answers a host gives when it overrides nothing. The slot
// is a function-local static, so it is built on first use, whatever the order in which other files
// are initialised.
engine::OwnedSlot<BoardHost*>& Slot() {
    static engine::OwnedSlot<BoardHost*> slot;
    return slot;
}

}  // namespace

engine::Object* BoardHost::MakeObject(const std::string& name, const ObjectTemplate& templ, engine::Vec3 localPos,
                                      engine::Object* parent) {
    // A template without a build function, or one that builds nothing, gives null, so callers must
    // check.
    engine::Object* o = templ.build ? templ.build(parent) : nullptr;
    if (!o) return nullptr;
    o->name = name;
    o->SetActive(true);
    o->transform.localPosition = localPos;
    return o;
}

engine::Rect BoardHost::PlayArea() const {
    const engine::Vec2 s = engine::Camera::screenSize;
    return {0, 0, s.x, s.y};
}

float BoardHost::AspectDiffRatio() const {
    const engine::Vec2 s = engine::Camera::screenSize;
    // 0.5625 is 9/16: 1080 x 1920 gives 1, a wider screen less than 1.
    return s.y > 0 ? 0.5625f / (s.x / s.y) : 1.0f;
}

BoardHost& BoardHost::Current() {
    static BoardHost none;
    BoardHost* h = Slot().Get();
    return h ? *h : none;
}

void BoardHost::Register(const void* owner, BoardHost* host) { Slot().Set(owner, host); }
void BoardHost::Unregister(const void* owner) { Slot().Clear(owner); }
