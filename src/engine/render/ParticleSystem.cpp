// Particle emission, motion and drawing.
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "engine/render/BuiltinSprites.h"
#include "engine/render/DrawList.h"

namespace engine {

// Spawns particles by rate and by burst, moves them each step, and draws each as a rotated quad.
// Play resets the cycle and Simulate advances it, calling Emit for whatever is due before moving
// everything. The rate, the bursts and direct Emit calls share one particle list and its cap.
// Stopping ends only the emission; living particles go on moving until their lifetime runs out or
// Clear drops them.
void ParticleSystem::Awake() {
    // Seeded from the global generator so a seeded run replays the same snow.
    rng_.Seed(static_cast<uint64_t>(Random::Range(0, 1 << 30)) * 2654435761u + 1);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Pick(const FloatRange& r) {
    // A constant range draws no random number, so turning one into a real range shifts the random
    // values that follow in a seeded run.
    return r.min == r.max ? r.min : r.min + (r.max - r.min) * static_cast<float>(rng_.Unit());
}

void ParticleSystem::Emit(int count) {
    // Local particles are stored relative to the object, and Draw adds its position back.
    Vec2 origin = worldSpace ? transform().Position().xy() : Vec2{};
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p{};
        Vec2 off;
        if (shape == EmitShape::Box) {
            off = {(static_cast<float>(rng_.Unit()) - 0.5f) * shapeSize.x, (static_cast<float>(rng_.Unit()) - 0.5f) * shapeSize.y};
        } else if (shape == EmitShape::Circle) {
            // The square root spreads points evenly over the disc; a plain random radius would
            // crowd the centre.
            float a = static_cast<float>(rng_.Unit()) * 2 * kPi, r = std::sqrt(static_cast<float>(rng_.Unit())) * shapeSize.x / 2;
            off = {std::cos(a) * r, std::sin(a) * r};
        }
        float ang = (direction + (static_cast<float>(rng_.Unit()) * 2 - 1) * spread) * kPi / 180.f;
        float speed = Pick(startSpeed);
        p.position = origin + off;
        p.velocity = {std::cos(ang) * speed, std::sin(ang) * speed};
        // The floor keeps the division by lifetime in Draw away from zero.
        p.lifetime = std::max(0.01f, Pick(startLifetime));
        p.size = Pick(startSize);
        p.rotation = Pick(startRotation);
        p.spin = Pick(rotationSpeed);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        cycleTime_ += dt;
        emitDebt_ += rateOverTime * dt;
        // The fraction is carried over: at 10 a second and steps of 0.016, the debt reaches 1.12
        // on the seventh step, which emits one and keeps 0.12.
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        if (n > 0) Emit(n);
        if (cycleTime_ >= duration) {
            if (loop) {
                // Subtracting rather than zeroing keeps the overshoot, so cycles do not drift with
                // the frame rate.
                cycleTime_ -= duration;
                if (burstCount > 0) Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    // Clamped so that a long step stops a particle instead of reversing it: drag 5 over 0.3 s
    // would give -0.5.
    float keep = drag > 0 ? std::max(0.f, 1 - drag * dt) : 1.f;
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        // Survivors move down over the dead in the same pass, which keeps their drawing order; w
        // never passes i.
        particles_[w++] = p;
    }
    particles_.resize(w);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Draw(DrawList& list, const Camera& camera) {
    if (particles_.empty()) return;
    const Sprite* sp = sprite ? sprite.get() : BuiltinSprites::Dot().get();
    Vec2 origin = worldSpace ? Vec2{} : transform().Position().xy();
    float ppu = camera.PixelsPerUnit();
    float u0 = sp->U0(), u1 = sp->U1(), vt = sp->VTop(), vb = sp->VBottom();
    Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    const std::shared_ptr<const Texture> tex = sp->texture;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        Color c = startColor * colorOverLifetime.Evaluate(t);
        float half = p.size * Lerp(1.f, endSizeFactor, t) * ppu / 2;
        Vec2 centre = camera.WorldToScreenPoint(Vec3(origin + p.position));
        float r = p.rotation * kPi / 180.f, cs = std::cos(r) * half, sn = std::sin(r) * half;
        // The corners (-half, -half), (half, -half), (half, half) and (-half, half), turned by r
        // about the centre.
        Vec2 q[4] = {centre + Vec2{-cs + sn, -sn - cs}, centre + Vec2{cs + sn, sn - cs}, centre + Vec2{cs - sn, sn + cs},
                     centre + Vec2{-cs - sn, -sn + cs}};
        list.Quad(tex, q, uv, c);
    }
}

}  // namespace engine
