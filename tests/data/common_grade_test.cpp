// The grade rule: moves per piece against the gold, silver and bronze limits, and the table of limits.
#include <gtest/gtest.h>

#include "data/Common.h"
#include "data/StageInfo.h"

namespace {

// Checks the rule that turns a move count and a piece count into a grade, from both directions.
// One table gives the highest move count for each grade on the square boards from 3 x 3 to 10 x
// 10. The limit function must reproduce the table and the grading function must change exactly at
// its values. StageInfo is then held to the same function, so the two cannot drift apart.
struct LimitRow {
    int pieces, gold, silver, bronze;
};
// Each limit is the piece count times 0.85, 1.3 or 2, rounded down. For 25 pieces that is 21.25,
// 32.5 and 50, giving 21, 32 and 50.
constexpr LimitRow kTable[] = {
    {9, 7, 11, 18},    {16, 13, 20, 32},  {25, 21, 32, 50},  {36, 30, 46, 72},
    {49, 41, 63, 98},  {64, 54, 83, 128}, {81, 68, 105, 162}, {100, 85, 130, 200},
};

TEST(CommonGrade, LimitTableForEverySquareBoard) {
    for (const auto& row : kTable) {
        SCOPED_TRACE(row.pieces);
        EXPECT_EQ(Common::GetGradeLimitMoveCount(Grade::Gold, row.pieces), row.gold);
        EXPECT_EQ(Common::GetGradeLimitMoveCount(Grade::Silver, row.pieces), row.silver);
        EXPECT_EQ(Common::GetGradeLimitMoveCount(Grade::Bronze, row.pieces), row.bronze);
        // No grade yet shows the bronze limit on the score board.
        EXPECT_EQ(Common::GetGradeLimitMoveCount(Grade::None, row.pieces), 2 * row.pieces);
    }
}

TEST(CommonGrade, EachLimitIsTheLastMoveCountOfItsGrade) {
    for (const auto& row : kTable) {
        // Going three moves past the bronze limit covers the range without a grade too: for 9
        // pieces the loop runs from 0 to 21.
        for (int moves = 0; moves <= 2 * row.pieces + 3; ++moves) {
            // The best grade is tried first and the first match wins. With 9 pieces, 12 moves are
            // above 7 and 11 but within 18, so Bronze is expected.
            Grade expected = moves <= row.gold     ? Grade::Gold
                             : moves <= row.silver ? Grade::Silver
                             : moves <= row.bronze ? Grade::Bronze
                                                   : Grade::None;
            EXPECT_EQ(Common::GetGrade(moves, row.pieces), expected) << row.pieces << " pieces, " << moves << " moves";
        }
    }
}

TEST(CommonGrade, NinePiecesAndSixteenPieces) {
    struct Case {
        int moves, pieces;
        Grade grade;
    } cases[] = {
        {7, 9, Grade::Gold},    {8, 9, Grade::Silver},   {11, 9, Grade::Silver}, {12, 9, Grade::Bronze},
        {18, 9, Grade::Bronze}, {19, 9, Grade::None},    {13, 16, Grade::Gold},  {14, 16, Grade::Silver},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::GetGrade(c.moves, c.pieces), c.grade) << c.moves << "/" << c.pieces;
}

TEST(CommonGrade, SingleRatiosDecideTheEdges) {
    // 85 / 100 = 0.85 in single precision equals 0.85f; 130 / 100 rounds to 1.3f.
    EXPECT_EQ(Common::GetGrade(85, 100), Grade::Gold);
    // One move more than a limit is enough to lose the grade, here 0.86 against 0.85.
    EXPECT_EQ(Common::GetGrade(86, 100), Grade::Silver);
    EXPECT_EQ(Common::GetGrade(130, 100), Grade::Silver);
    EXPECT_EQ(Common::GetGrade(131, 100), Grade::Bronze);
    EXPECT_EQ(Common::GetGrade(200, 100), Grade::Bronze);
    EXPECT_EQ(Common::GetGrade(201, 100), Grade::None);
}

TEST(CommonGrade, BoardWithoutPiecesHasNoGrade) {
    // No ratio exists for zero pieces, and 5 / -1 would give -5, which is below the gold ratio.
    // Both must therefore be caught before any comparison.
    EXPECT_EQ(Common::GetGrade(0, 0), Grade::None);
    EXPECT_EQ(Common::GetGrade(5, -1), Grade::None);
}

TEST(CommonGrade, StageEntryTakesTheSameGrade) {
    for (const auto& row : kTable) {
        // The last gold count and the first count of each lower grade, which for 9 pieces are 7,
        // 8, 12 and 19.
        for (int moves : {row.gold, row.gold + 1, row.silver + 1, row.bronze + 1}) {
            StageInfo info;
            info.moveCount = moves;
            info.blockCount = row.pieces;
            // SetGrade reads both counts from the entry, so they have to be filled in first.
            info.SetGrade();
            EXPECT_EQ(info.grade, Common::GetGrade(moves, row.pieces));
        }
    }
}

}  // namespace
