// A 32-bit counter kept masked in memory and in the save files, so that neither a memory scan nor a file
// edit finds or changes the plain number.
#pragma once

#include <cstdint>

class SInt {
 public:
  SInt() { Set(0); }
  explicit SInt(int32_t value) { Set(value); }
  SInt(const SInt&) = default;
  SInt& operator=(const SInt&) = default;

  void Set(int32_t value);
  int32_t Get() const;
  void Add(int32_t delta) { Set(static_cast<int32_t>(static_cast<uint32_t>(Get()) + static_cast<uint32_t>(delta))); }
  void Sub(int32_t delta) { Set(static_cast<int32_t>(static_cast<uint32_t>(Get()) - static_cast<uint32_t>(delta))); }
  SInt Copy() const { return SInt(Get()); }
  // False when the four stored members do not agree (the holder was edited from outside); Get() then reads 0
  // and logs it, once per holder.
  bool IsIntact() const;

  // Fresh masks for this run; a fixed seed gives the same masks every time (tests).
  static void Prepare(uint64_t seed);
  static void Prepare();
  // Next mask from the run's generator (shared with BInt).
  static uint32_t NextMask();

  // The stored form, exactly as written to and read from the save files.
  int32_t k1 = 0, k2 = 0, s1 = 0, s2 = 0;
  static SInt FromStored(int32_t k1, int32_t k2, int32_t s1, int32_t s2);

 private:
  mutable bool reported_ = false;
  struct Raw {};
  explicit SInt(Raw) {}
};
