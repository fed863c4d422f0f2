// Seeded random numbers for painting: the same seed gives the same picture on every machine and library.
#pragma once

#include <cstdint>

namespace art {

// splitmix64; all the derived values are computed here rather than with std:: distributions,
// whose results differ between standard libraries.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // Uniform integer in [lo, hi] (inclusive).
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(double p) { return Unit() < p; }
  // Roughly bell-shaped in [-1, 1].
  double Signed() { return (Unit() + Unit() + Unit()) / 1.5 - 1.0; }
  // An independent generator for a sub-part, so adding detail in one place does not reshuffle the rest.
  Rng Fork() { return Rng(Next() ^ 0xD1B54A32D192ED03ull); }

 private:
  uint64_t state_;
};

// A stable 64-bit mix of two numbers (for seeds derived from a picture number and a purpose).
inline uint64_t MixSeed(uint64_t a, uint64_t b) {
  Rng r(a * 0x9E3779B97F4A7C15ull + b);
  return r.Next();
}

}  // namespace art
