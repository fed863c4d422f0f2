// xoshiro256** with splitmix64 seeding: portable, so a seed replays the same game everywhere.
#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {
// Advances x in place, so successive calls walk one sequence. Four different inputs give four
// different outputs, so at most one state word is zero, even for seed 0; xoshiro would stay stuck
// on an all-zero state.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must stay within 1 to 63, because shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Generator::Seed(uint64_t seed) {
    for (auto& v : s_) v = SplitMix(seed);
}

uint64_t Random::Generator::Next() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint64_t Random::Generator::Below(uint64_t bound) {
    if (bound <= 1) return 0;
    // The limit is a multiple of bound, and draws at or above it are repeated. For bound 10 the
    // six highest 64-bit values are rejected, so each remainder is equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t v;
    do { v = Next(); } while (v >= limit);
    return v % bound;
}

int Random::Generator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The difference is taken in 64 bits so that it cannot overflow int. Range(3, 7) gives 3 +
    // Below(4), so 3 to 6.
    return min + static_cast<int>(Below(static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min)));
}

// Keeps the top 53 bits, which a double holds exactly, so the result stays below 1. Narrowing to
// float can still round it up to 1.
double Random::Generator::Unit() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }

Random::Generator& Random::Global() {
    static Generator g(1);
    return g;
}
void Random::InitState(uint64_t seed) { Global().Seed(seed); }
void Random::InitFromEntropy() {
    std::random_device rd;
    uint64_t seed = (static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                    static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Global().Seed(seed);
}
int Random::Range(int min, int maxExclusive) { return Global().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return min + static_cast<float>(Global().Unit()) * (max - min); }
float Random::Value() { return static_cast<float>(Global().Unit()); }

}  // namespace engine
