// The entrance and exit that every slide-in popup shares: in from the right over a darkening panel,
// out to the left while the panel clears, half a second each.
#pragma once
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace popupslide {

constexpr float kTime = 0.5f;

// The panel darkens from 0 to panelAlpha and the frame slides in from the right (easeInOutBack).
void Enter(engine::Object* frameRt, engine::Image* darkPanel, float panelAlpha);
// The frame slides out to the left and the panel clears.
void Exit(engine::Object* frameRt, engine::Image* darkPanel);
// After the time, switches the object on or off (a popup's locker release and its deactivation).
engine::Routine SetActiveAfter(engine::Object* obj, bool active, double seconds = kTime);

}  // namespace popupslide
