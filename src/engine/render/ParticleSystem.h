// A simple emitter: a rate over time and bursts, lifetime, speed, gravity, size and colour over life (snow, sparkles).
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Gradient.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
    FloatRange(float a, float b) : min(a), max(b) {}
};

enum class EmitShape { Point, Box, Circle };

class ParticleSystem : public WorldRenderer {
public:
    // Emission
    float duration = 5;          // one cycle; with loop off the system stops emitting after it
    bool loop = true;
    bool playOnAwake = true;
    float rateOverTime = 10;     // particles a second
    int burstCount = 0;          // emitted at once when a cycle starts
    int maxParticles = 1000;
    EmitShape shape = EmitShape::Point;
    Vec2 shapeSize{1, 1};        // box size, or circle diameter in x (world units)
    float direction = 90;        // degrees, 90 = up
    float spread = 0;            // degrees either side of the direction
    // Each particle
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};
    FloatRange rotationSpeed{0};  // degrees a second
    Color startColor{1, 1, 1, 1};
    Vec2 gravity{0, 0};           // world units per second squared
    float drag = 0;               // fraction of velocity lost per second
    float endSizeFactor = 1;      // size at the end of life, relative to the start size
    Gradient colorOverLifetime{Color::White(), Color::White()};
    bool worldSpace = true;       // particles stay where they were emitted when the object moves
    std::shared_ptr<Sprite> sprite;  // default: a soft dot

    void Play();
    // Stops emitting; particles alive die out unless clear.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the simulation (called each frame from Update; tests may step it directly).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Draw(DrawList& list, const Camera& camera) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size, rotation, spin;
    };
    float Pick(const FloatRange& r);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0, emitDebt_ = 0;
    Random::Generator rng_;
};

}  // namespace engine
