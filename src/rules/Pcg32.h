// The rules' own seeded generator: PCG32 (XSH RR 64/32), so a seed deals the same board on every machine.
#pragma once

#include <cstdint>

namespace rules {

// Exactly the minimal C reference of PCG32: seeding as pcg32_srandom_r(seed, stream), each step
// state = state * 6364136223846793005 + (stream << 1 | 1), output XSH RR of the old state, and Below as
// pcg32_boundedrand_r (rejection below (2^32 - bound) mod bound, then modulo). Recorded rank runs replay
// through it, so changing any of this changes every recorded deal.
class Pcg32 {
public:
    static constexpr uint64_t kDefaultStream = 54;
    explicit Pcg32(uint64_t seed, uint64_t stream = kDefaultStream);
    uint32_t Next();
    // Uniform in [0, bound); 0 for a bound of 0 or 1 (without a step for 0).
    uint32_t Below(uint32_t bound);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

}  // namespace rules
