// Base of everything drawn in the world under the camera, in draw order (sortingOrder).
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Camera;
class DrawList;

class WorldRenderer : public Component {
public:
    int sortingOrder = 0;
    // Scenery (falling snow): frames in which only ambient renderers change may be shown at a lower rate.
    bool ambient = false;
    virtual void Draw(DrawList& list, const Camera& camera) = 0;

    // Enabled renderers on active objects.
    static const std::vector<WorldRenderer*>& All();
    void OnEnable() final;
    void OnDisable() final;
    // Creation order, the last tie-breaker of the draw order.
    uint64_t serial() const { return serial_; }

protected:
    WorldRenderer();

private:
    uint64_t serial_;
};

}  // namespace engine
