// A polyline (two points by default) local to its object, with a colour gradient along it and a width.
#pragma once
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class LineRenderer : public WorldRenderer {
public:
    // Points in the object's local space unless useWorldSpace.
    std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}};
    bool useWorldSpace = false;
    Gradient colorGradient{Color::White(), Color::White()};
    float startWidth = 0.1f, endWidth = 0.1f;  // world units

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : n); }
    void SetPosition(int index, Vec3 p) {
        if (index >= 0 && index < positionCount()) positions[index] = p;
    }
    Vec3 GetPosition(int index) const { return index >= 0 && index < positionCount() ? positions[index] : Vec3{}; }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColors(Color start, Color end) { colorGradient = Gradient(start, end); }

    void Draw(DrawList& list, const Camera& camera) override;
};

}  // namespace engine
