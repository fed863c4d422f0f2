// The rank game's scoring rules, with expected values worked out by hand from the game's rules.
#include <gtest/gtest.h>

#include <vector>

#include "rules/RankScoring.h"

TEST(RankScoring, BoardSizesRunNineNineNineSixteenNineNineSixteenTwentyFiveAndAgain) {
    std::vector<int> sizes;
    // The pattern repeats every eight boards; seventeen cover it twice and then index 16, which is
    // back at 9.
    for (int i = 0; i < 17; ++i) sizes.push_back(rules::RankBoardSize(i));
    EXPECT_EQ(sizes, (std::vector<int>{9, 9, 9, 16, 9, 9, 16, 25, 9, 9, 9, 16, 9, 9, 16, 25, 9}));
}

TEST(RankScoring, FixesScoreThreeTimesTheComboAndDropsWithoutAFixLowerIt) {
    // Three fixes in one drop from a combo of 2: 6 + 9 + 12.
    int combo = 2, score = 0;
    // The combo is scored before it is raised: 2, 3 and 4 give 27, whereas raising it first would
    // give 9 + 12 + 15 = 36.
    for (int k = 0; k < 3; ++k) score += rules::FixPoints(combo++);
    EXPECT_EQ(score, 27);
    EXPECT_EQ(combo, 5);
    // Only a drop that moved something and fixed nothing costs a step, and a combo of 0 stays at
    // 0.
    struct Case {
        int combo;
        bool moved, fixedAny;
        int after;
    } cases[] = {{5, true, false, 4}, {0, true, false, 0}, {5, false, false, 5}, {5, true, true, 5}, {5, false, true, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(rules::ComboAfterDrop(c.combo, c.moved, c.fixedAny), c.after)
            << c.combo << " moved " << c.moved << " fixed " << c.fixedAny;
}

TEST(RankScoring, ClearBonusSteps) {
    // The pairs sit on both sides of each step: 10 s still earns 16 and 11 s earns 15. From 61 s
    // on the bonus stays at 10.
    struct Case {
        int seconds, bonus;
    } cases[] = {{0, 16}, {10, 16}, {11, 15}, {20, 15}, {21, 14}, {30, 14}, {31, 13}, {40, 13},
                 {41, 12}, {50, 12}, {51, 11}, {60, 11}, {61, 10}, {119, 10}};
    for (const Case& c : cases) EXPECT_EQ(rules::ClearBonus(c.seconds), c.bonus) << c.seconds << " s";
}

TEST(RankScoring, WholeSecondsCountAtTheSecondAndNotAHairBefore) {
    // An end 1e-5 short of the tenth second still counts as 10, while 1e-3 short gives 9, so the
    // rounding slack must lie between them. An end before the start gives 0, not -5.
    struct Case {
        double from, to;
        int seconds;
    } cases[] = {{0, 0, 0},           {3.5, 13.49, 9},     {3.5, 13.5, 10},    {3.5, 13.5 - 1e-5, 10},
                 {3.5, 13.5 - 1e-3, 9}, {10, 5, 0},         {0, 120, 120},      {2.25, 2.25 + 1.0 / 60, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(rules::WholeSeconds(c.from, c.to), c.seconds) << c.from << " -> " << c.to;
}
