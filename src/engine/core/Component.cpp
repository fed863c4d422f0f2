// Component enabling and the routines a component owns.
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Switches a component on and off and hands its routines to World, which runs them. The enabled_
// flag is only the component's own setting, while live_ decides whether routines may start.
Component::~Component() = default;

void Component::SetEnabled(bool e) {
    if (enabled_ == e || destroyed_) return;
    enabled_ = e;
    // Under an inactive object only the flag changes; no hook runs now.
    if (!object_->ActiveInHierarchy()) return;
    if (e) World::Get().ActivateComponent(this);
    else World::Get().DeactivateComponent(this);
}

bool Component::IsActiveAndEnabled() const { return live_ && !destroyed_; }

RoutineId Component::StartRoutine(Routine r) {
    if (!live_) {
        Log::Warning("Routine not started: component on '" + object_->name + "' is inactive");
        return 0;
    }
    return World::Get().Start(this, std::move(r));
}

void Component::StopRoutine(RoutineId id) {
    if (id) World::Get().Stop(id);
}

void Component::StopAllRoutines() {
    // Walks a copy, so the loop holds even if stopping a routine changes the list.
    auto ids = routines_;
    for (RoutineId id : ids) World::Get().Stop(id);
}

bool Component::IsRoutineRunning(RoutineId id) const {
    for (RoutineId r : routines_)
        if (r == id) return true;
    return false;
}

}  // namespace engine
