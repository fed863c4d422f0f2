// The prime table behind the .NET hash tables' bucket counts.
#include "data/nrbf/NetCollections.h"

#include <array>

namespace nrbf {
namespace {

// Picks hash table sizes: HashPrime takes the first table entry not below the request, or searches
// upward by trial division past the table's end, and ExpandHashPrime doubles a size and rounds it
// up through HashPrime. The table must stay ascending, since the first match wins.
constexpr std::array<int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool IsPrime(int64_t c) {
  if (c & 1) {
    for (int64_t d = 3; d * d <= c; d += 2)
      if (c % d == 0) return false;
    return true;
  }
  return c == 2;
}

}  // namespace

int32_t HashPrime(int32_t min) {
  for (int32_t p : kPrimes)
    if (p >= min) return p;
  // Reached only for min above 7199369; min | 1 makes the start odd, so steps of 2 skip even
  // numbers.
  for (int64_t i = min | 1; i < INT32_MAX; i += 2)
    if (IsPrime(i) && (i - 1) % 101 != 0) return static_cast<int32_t>(i);
  return min;
}

int32_t ExpandHashPrime(int32_t oldSize) {
  constexpr int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;
  // Doubled in 64 bits so the cap test below sees the unwrapped value; 3 gives 6, which HashPrime
  // turns into 7.
  int64_t n = 2 * static_cast<int64_t>(oldSize);
  if (n > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
  return HashPrime(static_cast<int32_t>(n));
}

}  // namespace nrbf
