// The engine's uniform random generator: seedable, and the same sequence for a seed on every machine.
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    // Global generator (unseeded in play: seeded from time and entropy at start-up).
    static void InitState(uint64_t seed);
    static void InitFromEntropy();
    // [min, max) for ints, [min, max] for floats.
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float Value();  // [0, 1]

    // An independent generator (xoshiro256**), seeded through splitmix64.
    class Generator {
    public:
        explicit Generator(uint64_t seed = 1) { Seed(seed); }
        void Seed(uint64_t seed);
        uint64_t Next();
        // Uniform integer in [0, bound) without modulo bias.
        uint64_t Below(uint64_t bound);
        int Range(int min, int maxExclusive);
        double Unit();  // [0, 1)

    private:
        uint64_t s_[4]{};
    };
    static Generator& Global();
};

}  // namespace engine
