// The rules' generator against the published output of the PCG32 reference demo (seed 42, stream 54).
#include <gtest/gtest.h>

#include <string>

#include "rules/Pcg32.h"

// Pins the generator bit for bit: raw 32-bit outputs first, then coins and rolls drawn through
// Below, then the two smallest bounds. The expected values hold only while seeding, stepping and
// the way Below reduces an output stay as they are.
TEST(Pcg32, FirstOutputsMatchTheReferenceDemo) {
    rules::Pcg32 rng(42, 54);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(rng.Next(), e);
}

TEST(Pcg32, BoundedDrawsMatchTheDemosCoinsAndRolls) {
    rules::Pcg32 rng(42);  // stream 54 is the default
    // The demo prints six raw outputs before its coins, so they must be used up first; the rolls
    // then continue where the coins stop.
    for (int i = 0; i < 6; ++i) rng.Next();
    std::string coins, rolls;
    for (int i = 0; i < 65; ++i) coins += rng.Below(2) ? 'H' : 'T';
    for (int i = 0; i < 33; ++i) rolls += (i ? " " : "") + std::to_string(rng.Below(6) + 1);
    EXPECT_EQ(coins, "HHTTTHTHHHTHTTTHHHHHTTTHHHTHTHTHTTHTTTHHHHHHTTTTHHTTTTTHTTTTTTTHT");
    EXPECT_EQ(rolls, "3 4 1 1 2 2 3 2 4 3 2 4 3 3 5 2 3 1 3 1 5 1 4 1 5 6 4 6 6 2 6 3 3");
}

TEST(Pcg32, ABoundOfZeroOrOneGivesZero) {
    rules::Pcg32 a(7), b(7);
    EXPECT_EQ(a.Below(0), 0u);
    EXPECT_EQ(a.Next(), b.Next()) << "a bound of zero takes no step";
    EXPECT_EQ(a.Below(1), 0u);
}
