// Masked big-number holder: s1 is the value XOR a mask grown from k1, s2 the value plus k2.
#include "data/BInt.h"

#include "data/SInt.h"
#include "engine/core/Log.h"

namespace {

mpz_class Mask(int32_t k1) {
  // A wide mask from the 32-bit key so that large values are covered too.
  mpz_class m = static_cast<uint32_t>(k1);
  m = m * m * m + 0x5bd1e995u;
  return m;
}

}  // namespace

void BInt::Set(const mpz_class& value) {
  k1 = static_cast<int32_t>(SInt::NextMask());
  k2 = static_cast<int32_t>(SInt::NextMask());
  mpz_xor(s1.get_mpz_t(), value.get_mpz_t(), Mask(k1).get_mpz_t());
  s2 = value + k2;
}

bool BInt::IsIntact() const {
  mpz_class v;
  mpz_xor(v.get_mpz_t(), s1.get_mpz_t(), Mask(k1).get_mpz_t());
  return v + k2 == s2;
}

mpz_class BInt::Get() const {
  mpz_class v;
  mpz_xor(v.get_mpz_t(), s1.get_mpz_t(), Mask(k1).get_mpz_t());
  if (v + k2 != s2) {
    if (!reported_) engine::Log::Error("Record Error -> a large counter failed its tamper check (edited from outside); it reads 0");
    reported_ = true;
    return 0;
  }
  return v;
}

BInt BInt::FromStored(int32_t a, int32_t b, mpz_class c, mpz_class d) {
  BInt x;
  x.k1 = a;
  x.k2 = b;
  x.s1 = std::move(c);
  x.s2 = std::move(d);
  return x;
}
