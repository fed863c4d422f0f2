// Masked 32-bit holder: k1 and k2 are fresh random masks, s1 the value under k1, s2 a check word over both.
#include "data/SInt.h"

#include <random>

#include "engine/core/Log.h"

namespace {

// Zero means not seeded yet: NextMask then seeds from the random device. A fixed seed must
// therefore be nonzero to give repeatable masks.
uint64_t gState = 0;

uint64_t SplitMix() {
  uint64_t z = (gState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t v, int r) { return (v << r) | (v >> (32 - r)); }

// Ties the value to both masks. With value 5, k1 1 and k2 4: 5 ^ 4 is 1, rotated by 7 gives 128,
// plus 1 gives 129.
uint32_t Check(uint32_t value, uint32_t k1, uint32_t k2) { return Rotl(value ^ k2, 7) + k1; }

}  // namespace

void SInt::Prepare(uint64_t seed) { gState = seed; }

void SInt::Prepare() {
  std::random_device rd;
  gState = (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

uint32_t SInt::NextMask() {
  if (gState == 0) Prepare();
  return static_cast<uint32_t>(SplitMix());
}

void SInt::Set(int32_t value) {
  // Both masks are drawn anew on every Set, so storing the same number twice leaves different
  // words.
  uint32_t a = NextMask(), b = NextMask();
  uint32_t v = static_cast<uint32_t>(value);
  k1 = static_cast<int32_t>(a);
  k2 = static_cast<int32_t>(b);
  s1 = static_cast<int32_t>(v ^ a);
  s2 = static_cast<int32_t>(Check(v, a, b));
}

bool SInt::IsIntact() const {
  uint32_t v = static_cast<uint32_t>(s1) ^ static_cast<uint32_t>(k1);
  return Check(v, static_cast<uint32_t>(k1), static_cast<uint32_t>(k2)) == static_cast<uint32_t>(s2);
}

int32_t SInt::Get() const {
  if (!IsIntact()) {
    if (!reported_) engine::Log::Error("Record Error -> a counter failed its tamper check (edited from outside); it reads 0");
    // Get is const, hence the mutable flag that limits the log to one entry.
    reported_ = true;
    return 0;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(s1) ^ static_cast<uint32_t>(k1));
}

SInt SInt::FromStored(int32_t a, int32_t b, int32_t c, int32_t d) {
  // The Raw constructor skips Set, so loading draws no masks. The words are taken unchecked; Get
  // tests them.
  SInt s{Raw{}};
  s.k1 = a;
  s.k2 = b;
  s.s1 = c;
  s.s2 = d;
  return s;
}
