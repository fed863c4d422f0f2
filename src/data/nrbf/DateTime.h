// The stream's date-time: 62 bits of 100-ns ticks from 0001-01-01 and 2 bits of kind, kept exactly as stored.
#pragma once

#include <cstdint>
#include <ctime>

namespace nrbf {

struct DateTime {
  enum Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  uint64_t dateData = 0;  // DateTime.MinValue, unspecified kind

  int64_t Ticks() const { return static_cast<int64_t>(dateData & 0x3FFFFFFFFFFFFFFFull); }
  uint8_t KindBits() const { return static_cast<uint8_t>(dateData >> 62); }
  static DateTime FromTicks(int64_t ticks, uint8_t kind) {
    return {(static_cast<uint64_t>(ticks) & 0x3FFFFFFFFFFFFFFFull) | (static_cast<uint64_t>(kind & 3) << 62)};
  }
  // Local wall-clock time of the given instant, as a local-kind value.
  static DateTime LocalFromUnix(std::time_t t, int32_t nanos = 0);
  static DateTime NowLocal();
  // Seconds from this value to later (wall-clock ticks, kind ignored), as the game's age comparisons use.
  double SecondsUntil(const DateTime& later) const {
    return static_cast<double>(later.Ticks() - Ticks()) / static_cast<double>(kTicksPerSecond);
  }
  bool operator==(const DateTime&) const = default;
};

}  // namespace nrbf
