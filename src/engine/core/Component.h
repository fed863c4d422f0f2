// Base of every manager and controller: lifecycle hooks called by the engine, and the routines it owns.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

using RoutineId = uint64_t;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    Object* gameObject() const { return object_; }
    Transform& transform() const { return object_->transform; }
    RectTransform* rect() const { return object_->rect.get(); }

    // A disabled component gets no Update; disabling calls OnDisable and stops its routines.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a routine: it runs at once up to its first wait. Returns 0 when the component is inactive.
    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Lifecycle, called by the engine only; no override needs to call a base.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable was called and OnDisable not since
    bool destroyed_ = false;
    uint64_t order_ = 0;
    std::vector<RoutineId> routines_;
};

}  // namespace engine
