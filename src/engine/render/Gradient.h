// A colour gradient over 0..1 (colour keys with their own alpha), evaluated linearly between keys.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Maps a position to a colour by walking the keys in order, so they must be sorted by rising time.
// Positions outside the keys take the nearest end's colour, and an empty gradient gives white.
struct GradientKey {
    float time = 0;
    Color color;
};

class Gradient {
public:
    Gradient() = default;
    Gradient(Color start, Color end) : keys{{0, start}, {1, end}} {}
    explicit Gradient(std::vector<GradientKey> k) : keys(std::move(k)) {}
    std::vector<GradientKey> keys;
    Color Evaluate(float t) const {
        if (keys.empty()) return Color::White();
        t = Clamp01(t);
        if (t <= keys.front().time) return keys.front().color;
        // With keys at 0.5 and 1, t = 0.75 blends them half and half. Two keys at the same time
        // make a hard step.
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                float span = keys[i].time - keys[i - 1].time;
                return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1.f);
            }
        return keys.back().color;
    }
};

}  // namespace engine
