// An arbitrary-precision counter kept masked, like SInt: two 32-bit masks and two big numbers.
#pragma once

#include <cstdint>
#include <gmpxx.h>
#include <string>

class BInt {
 public:
  BInt() { Set(mpz_class(0)); }
  explicit BInt(const mpz_class& value) { Set(value); }

  void Set(const mpz_class& value);
  mpz_class Get() const;
  void Add(const mpz_class& delta) { Set(Get() + delta); }
  void Sub(const mpz_class& delta) { Set(Get() - delta); }
  BInt Copy() const { return BInt(Get()); }
  // False when the stored members do not agree; Get() then reads 0 and logs it, once per holder.
  bool IsIntact() const;

  int32_t k1 = 0, k2 = 0;
  mpz_class s1, s2;
  static BInt FromStored(int32_t k1, int32_t k2, mpz_class s1, mpz_class s2);

 private:
  mutable bool reported_ = false;
};
