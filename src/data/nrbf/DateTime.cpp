// Conversion of the system clock to the stream's local date-time.
#include "data/nrbf/DateTime.h"

#include <chrono>

namespace nrbf {

// Builds local-kind ticks by adding the zone offset in force at that instant to the Unix seconds.
// Nanoseconds are cut to whole 100-ns ticks, so 250 adds 2.
DateTime DateTime::LocalFromUnix(std::time_t t, int32_t nanos) {
  std::tm local{};
  localtime_r(&t, &local);
  int64_t offset = local.tm_gmtoff;
  int64_t ticks = kUnixEpochTicks + (static_cast<int64_t>(t) + offset) * kTicksPerSecond + nanos / 100;
  return FromTicks(ticks, Local);
}

DateTime DateTime::NowLocal() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(now);
  // Only the part below one second is left here, so it fits 32 bits.
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now - secs);
  return LocalFromUnix(static_cast<std::time_t>(secs.count()), static_cast<int32_t>(nanos.count()));
}

}  // namespace nrbf
