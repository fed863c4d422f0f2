// The autoplayer's solver on scene-free boards: legal drags only, every board from 3 x 3 to 10 x 10 ends,
// and the move counts it reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/AutoPlayerSolver.h"
#include "rules/Deal.h"
#include "data/Common.h"

namespace {

using autoplay::Drag;

board::Grid FromCells(int n, const std::vector<int>& cellOf) {
    board::Grid g(n);
    g.cellOf = cellOf;
    for (int p = 0; p < n * n; ++p) g.pieceAt[static_cast<size_t>(cellOf[static_cast<size_t>(p)])] = p;
    return g;
}

TEST(AutoPlayerSolver, SolvedBoardAsksForNothing) {
    EXPECT_FALSE(autoplay::ChooseDrag(board::Grid(4)).has_value());
    EXPECT_TRUE(autoplay::Look(board::Grid(4)).solved);
    EXPECT_EQ(autoplay::Look(board::Grid(4)).groups, 1);
}

TEST(AutoPlayerSolver, LookCountsGroupsWithHomePiecesAsOne) {
    // 3 x 3: pieces 0 and 8 at home (one group between them), 1 and 2 side by side in the wrong row (linked),
    // the rest alone.
    //   row 2: 1 2 5      row 1: 3 4 6 ... laid out by cell below.
    const std::vector<int> cellOf = {0, 6, 7, 3, 4, 2, 1, 5, 8};
    board::Grid g = FromCells(3, cellOf);
    ASSERT_TRUE(g.Consistent());
    const autoplay::BoardView v = autoplay::Look(g);
    EXPECT_EQ(v.fixed, 4);  // 0, 3, 4, 8
    EXPECT_FALSE(v.solved);
    // Home: {0,3,4,8} (0-3 and 3-4 link too); {1,2}; {5}; {6}; {7}.
    EXPECT_EQ(v.groups, 5);
    EXPECT_EQ(autoplay::GroupOfPiece(g, 2), (std::vector<int>{1, 2}));
}

TEST(AutoPlayerSolver, RefusesDragsOffTheBoardOntoFixedPiecesAndOfFixedPieces) {
    // 3 x 3, piece 4 fixed in the centre, every other piece a swap away.
    board::Grid g = FromCells(3, {8, 7, 6, 5, 4, 3, 2, 1, 0});
    struct Case {
        Drag drag;
        bool allowed;
    } cases[] = {
        {{0, -8, 0}, false},  // piece 0 lies in cell 8 (2, 2): off the board
        {{0, 0, 1}, false},   // above the top row
        {{1, 0, -1}, false},  // piece 1 in cell 7 (1, 2) down onto the fixed centre
        {{4, 1, 0}, false},   // the fixed piece itself
        {{0, -2, -2}, true},  // corner to corner
        {{0, 0, 0}, false},   // no move
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::IsAllowed(g, c.drag), c.allowed) << c.drag.piece << " by " << c.drag.dx << "," << c.drag.dy;
}

TEST(AutoPlayerSolver, EveryChosenDragIsAllowedAndChangesTheBoard) {
    for (int n = 3; n <= 6; ++n)
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            board::Grid g = board::DealtGrid(n, seed);
            ASSERT_TRUE(g.Consistent());
            int moves = 0;
            while (auto d = autoplay::ChooseDrag(g, moves)) {
                ASSERT_TRUE(autoplay::IsAllowed(g, *d)) << n << "x" << n << " seed " << seed << " move " << moves;
                board::Grid next = autoplay::After(g, *d);
                ASSERT_TRUE(next.Consistent());
                ASSERT_NE(next.cellOf, g.cellOf);
                // Fixed pieces stay where they are.
                for (int p = 0; p < g.Count(); ++p)
                    if (g.cellOf[static_cast<size_t>(p)] == p) ASSERT_EQ(next.cellOf[static_cast<size_t>(p)], p);
                g = next;
                ASSERT_LE(++moves, 3 * n * n);
            }
            EXPECT_TRUE(autoplay::Look(g).solved);
        }
}

TEST(AutoPlayerSolver, HomeDragsAloneFinishAnyBoardPastTheBudget) {
    // Past the budget of exploring moves every drag takes a group home: each one fixes a piece more.
    for (int n : {3, 7, 10}) {
        board::Grid g = board::DealtGrid(n, 99);
        int fixedBefore = autoplay::Look(g).fixed;
        int moves = 0;
        while (auto d = autoplay::ChooseDrag(g, 1000000)) {
            g = autoplay::After(g, *d);
            const int fixedNow = autoplay::Look(g).fixed;
            ASSERT_GT(fixedNow, fixedBefore);
            fixedBefore = fixedNow;
            ++moves;
        }
        EXPECT_TRUE(autoplay::Look(g).solved);
        EXPECT_LT(moves, n * n);
    }
}

// Median drags per board against the gold limit (20 seeds for the sizes we quote, fewer for the slow big
// boards); every board from 3 x 3 to 10 x 10 ends.
TEST(AutoPlayerSolver, SolvesEverySizeWithinItsBound) {
    const std::pair<int, int> sizes[] = {{3, 20}, {4, 10}, {5, 20}, {6, 10}, {7, 6}, {8, 20}, {9, 4}, {10, 4}};
    for (const auto& [n, seeds] : sizes) {
        std::vector<int> counts;
        for (uint64_t seed = 1; seed <= static_cast<uint64_t>(seeds); ++seed) {
            const int moves = autoplay::SolveCount(board::DealtGrid(n, seed * 7919 + static_cast<uint64_t>(n)));
            ASSERT_GE(moves, 1) << n << "x" << n << " seed " << seed;
            ASSERT_LE(moves, 3 * n * n);
            counts.push_back(moves);
        }
        std::sort(counts.begin(), counts.end());
        const size_t k = counts.size() / 2;
        const double median = counts.size() % 2 ? counts[k] : (counts[k - 1] + counts[k]) / 2.0;
        const int gold = Common::GetGradeLimitMoveCount(Grade::Gold, n * n);
        const int bronze = Common::GetGradeLimitMoveCount(Grade::Bronze, n * n);
        std::printf("[ solver ] %2dx%-2d median %.1f moves (min %d, max %d); gold limit %d\n", n, n, median,
                    counts.front(), counts.back(), gold);
        // A player who swaps every piece home needs about one move a piece; the look-ahead must do better
        // than that and never fall out of the grades.
        EXPECT_LT(median, n * n - 1) << n << "x" << n;
        EXPECT_LE(counts.back(), bronze) << n << "x" << n;
    }
}

}  // namespace
