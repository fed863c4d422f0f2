// The board's rules without a scene: the deal, links and groups, and group moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "rules/Deal.h"
#include "rules/GroupMove.h"
#include "rules/Pcg32.h"

using namespace board;

namespace {

// A grid where the given pieces lie in the given cells and the rest fill the remaining cells in order.
Grid Arrange(int n, const std::vector<std::pair<int, int>>& pieceToCell) {
    // Grid(n) supplies the arrays at the right size; both maps are then overwritten. The caller
    // must name each piece and each cell at most once, or cellOf and pieceAt would not be inverse
    // to each other.
    Grid g(n);
    std::vector<int> cellOf(static_cast<size_t>(n * n), -1);
    std::vector<uint8_t> used(static_cast<size_t>(n * n), 0);
    for (auto [p, c] : pieceToCell) {
        cellOf[static_cast<size_t>(p)] = c;
        used[static_cast<size_t>(c)] = 1;
    }
    // next only moves forward, so unnamed pieces take the free cells in rising order. In the
    // fixed-piece test below, pieces 3, 6, 7 and 8 are unnamed and cells 3, 6, 7 and 8 are free,
    // so each of them lands at home.
    int next = 0;
    for (int p = 0; p < n * n; ++p) {
        if (cellOf[static_cast<size_t>(p)] >= 0) continue;
        while (used[static_cast<size_t>(next)]) ++next;
        cellOf[static_cast<size_t>(p)] = next;
        used[static_cast<size_t>(next)] = 1;
    }
    g.cellOf = cellOf;
    for (int p = 0; p < n * n; ++p) g.pieceAt[static_cast<size_t>(cellOf[static_cast<size_t>(p)])] = p;
    return g;
}

}  // namespace

TEST(DealRules, FollowsItsRulesOnManySeeds) {
    int trades = 0;
    for (int n = 3; n <= 10; ++n) {
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            // The sides 3 to 10 are smaller than the factor 7919, so each pair of side and seed
            // gets its own generator seed and a failure can be repeated.
            rules::Pcg32 rng(seed * 7919 + static_cast<uint64_t>(n));
            DealResult r = Deal(n * n, n, [&](int k) { return static_cast<int>(rng.Below(static_cast<uint32_t>(k))); });
            ASSERT_EQ(static_cast<int>(r.assign.size()), n * n);
            // A set drops duplicates, so a full count proves that no two pieces share a slot.
            std::set<int> cells(r.assign.begin(), r.assign.end());
            ASSERT_EQ(static_cast<int>(cells.size()), n * n) << "each slot dealt once";
            trades += static_cast<int>(r.traded.size());
            for (int i = 0; i < n * n; ++i) {
                const bool traded = std::find(r.traded.begin(), r.traded.end(), i) != r.traded.end();
                // Both sides of a trade end in slots that were not tested for them, so traded
                // pieces and piece 0 are left out.
                if (traded || i == 0) continue;
                // A trade moves piece 0 after its neighbours were tested against it.
                const bool zeroMoved = !r.traded.empty();
                const int a = r.assign[static_cast<size_t>(i)];
                EXPECT_NE(a, i) << "home cell";
                // Only pieces 1 and n have piece 0 as the neighbour before or below them, so only
                // these two checks lapse when it moves. The rule takes no account of row ends:
                // with n = 3, piece 3 may not lie in slot 5 when piece 2 lies in slot 4.
                if (!(zeroMoved && i == 1)) {
                    EXPECT_NE(a, r.assign[static_cast<size_t>(i) - 1] + 1) << "right after the piece before";
                }
                // The bottom row has no lower neighbour. With n = 3, piece 5 in slot 7 would fail
                // if piece 2 lay in slot 4, since 7 - 3 = 4.
                if (i >= n && !(zeroMoved && i == n)) {
                    EXPECT_NE(r.assign[static_cast<size_t>(i - n)], a - n) << "above its lower neighbour";
                }
            }
            if (r.traded.empty()) {
                EXPECT_NE(r.assign[0], 0);
            }
        }
    }
    // Without a single trade the exemptions above would never have been tried.
    EXPECT_GT(trades, 0) << "the seeds should exercise the trade with piece 0";
}

TEST(DealRules, FourthRefusalTradesWithPieceZero) {
    // 3x3: piece 0 takes slot 5; piece 1 draws its own home cell four times.
    std::vector<int> draws;
    int call = 0;
    // The callback returns an index into the free slots, not a slot number. Once slot 5 is gone,
    // index 1 still means slot 1, but index 5 means slot 6. After the trade, pieces 2 to 8 take
    // slots 8, 7, 6, 4, 3, 2 and 0, none of which is refused.
    DealResult r = Deal(9, 3, [&](int count) {
        ++call;
        if (call == 1) return 5;            // free = 0..8: slot 5 for piece 0
        if (call <= 5) return 1;            // free = 0,1,2,3,4,6,7,8: slot 1 is piece 1's home
        return count - 1;                   // later pieces: the last free slot, which passes
    });
    EXPECT_EQ(r.traded, std::vector<int>{1});
    // A failed EXPECT carries on, so this ASSERT keeps the next line from reading an empty vector.
    ASSERT_FALSE(r.traded.empty());
    EXPECT_EQ(r.traded[0], 1);
    EXPECT_EQ(r.assign[0], 1) << "piece 0 takes the refused candidate";
    EXPECT_EQ(r.assign[1], 5) << "piece 1 takes piece 0's slot";
}

TEST(DealRules, PieceZeroDrawingItsHomeFourTimesKeepsDrawing) {
    int call = 0;
    DealResult r = Deal(9, 3, [&](int count) {
        ++call;
        if (call <= 6) return 0;  // six draws of slot 0, piece 0's home
        return count - 1;
    });
    // Piece 0 has no one to trade with, so after four refusals it draws on: the fifth and sixth
    // draws are refused too and the seventh takes slot 8, which makes three extra draws.
    EXPECT_EQ(r.extraDrawsOfPieceZero, 3);
    // Piece 0 does not stay in slot 8. Piece 4 is offered only its home slot 4, so it trades and
    // piece 0 ends in slot 4.
    EXPECT_NE(r.assign[0], 0);
    std::set<int> cells(r.assign.begin(), r.assign.end());
    EXPECT_EQ(cells.size(), 9u);
}

TEST(GridLinks, SideBySideTrueNeighboursLinkUnderTheLowerLeftPiece) {
    // 3x3: homes (1,1) = piece 4 and (2,1) = piece 5 lie in cells (0,2) = 6 and (1,2) = 7.
    Grid g = Arrange(3, {{0, 1}, {1, 0}, {2, 5}, {3, 2}, {4, 6}, {5, 7}, {6, 3}, {7, 8}, {8, 4}});
    ASSERT_TRUE(g.Consistent());
    Links l;
    ComputeLinks(g, l);
    EXPECT_TRUE(l.isLink[4][kEast]);
    EXPECT_TRUE(l.isLink[5][kWest]);
    EXPECT_EQ(l.parent[4], 4);
    EXPECT_EQ(l.parent[5], 4);
    // Swapped, they do not link.
    std::swap(g.cellOf[4], g.cellOf[5]);
    // cellOf and pieceAt are inverse maps, so a swap made by hand must be repeated in the other
    // one.
    g.pieceAt[6] = 5;
    g.pieceAt[7] = 4;
    // The same Links object is used again, so ComputeLinks must also clear what the first call
    // set.
    ComputeLinks(g, l);
    EXPECT_FALSE(l.isLinked[4]);
    EXPECT_FALSE(l.isLinked[5]);
    EXPECT_EQ(l.parent[5], 5);
}

TEST(GridLinks, GroupsMatchConnectedTrueNeighboursOnRandomBoards) {
    rules::Pcg32 rng(99);
    for (int t = 0; t < 2000; ++t) {
        const int n = 3 + static_cast<int>(rng.Below(6));
        Grid g(n);
        // A few swaps and row shifts keep many true neighbours.
        for (int k = static_cast<int>(rng.Below(5)); k > 0; --k) {
            const int a = static_cast<int>(rng.Below(static_cast<uint32_t>(n * n)));
            const int b = static_cast<int>(rng.Below(static_cast<uint32_t>(n * n)));
            std::swap(g.cellOf[static_cast<size_t>(a)], g.cellOf[static_cast<size_t>(b)]);
        }
        // The exchanges touched only cellOf; pieceAt has to be rebuilt before the links are
        // computed.
        for (int p = 0; p < n * n; ++p) g.pieceAt[static_cast<size_t>(g.cellOf[static_cast<size_t>(p)])] = p;
        Links l;
        ComputeLinks(g, l);
        // Union-find over the same links for comparison.
        std::vector<int> uf(static_cast<size_t>(n * n));
        for (int i = 0; i < n * n; ++i) uf[static_cast<size_t>(i)] = i;
        auto find = [&](int a) {
            while (uf[static_cast<size_t>(a)] != a) a = uf[static_cast<size_t>(a)];
            return a;
        };
        for (int p = 0; p < n * n; ++p)
            for (int s = 0; s < 4; ++s)
                if (l.isLink[static_cast<size_t>(p)][static_cast<size_t>(s)]) {
                    // Linked pieces are neighbours at home too, so the other piece follows from
                    // the piece number alone. With n = 4, piece 5 has piece 6 at dx = 1 and piece
                    // 9 at dy = 1.
                    const int q = p + kSideDx[s] + kSideDy[s] * n;
                    // Sides are numbered in opposite pairs, 0 with 1 and 2 with 3, so flipping the
                    // lowest bit gives the side facing back.
                    EXPECT_TRUE(l.isLink[static_cast<size_t>(q)][static_cast<size_t>(s ^ 1)]) << "links are mutual";
                    int a = find(p), b = find(q);
                    // The larger root goes under the smaller, so each root is the lowest piece
                    // number of its group, which is what parent must hold.
                    uf[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
                }
        for (int p = 0; p < n * n; ++p) EXPECT_EQ(l.parent[static_cast<size_t>(p)], find(p));
    }
}

TEST(GridLinks, SolvedBoardIsOneGroupUnderPieceZero) {
    for (int n = 3; n <= 10; ++n) {
        // A new Grid has every piece at home, so no arranging is needed.
        Grid g(n);
        Links l;
        ComputeLinks(g, l);
        EXPECT_EQ(l.ClearGroupSize(), n * n);
        EXPECT_EQ(l.linkedCount, n * n);
    }
}

TEST(GridMoves, RowGroupOfThreeMovesRightAndUp) {
    // 4x4: pieces 4, 5, 6 (homes (0,1)..(2,1)) lie at home; the rest are scrambled so they do not link.
    Grid g(4);
    std::vector<int> group{4, 5, 6};
    {
        // Each direction works on its own copy, so the second move starts from the untouched
        // board.
        Grid right = g;
        GroupMove m = MoveGroup(right, group, 1, 0);
        EXPECT_EQ(right.cellOf[4], 5);
        EXPECT_EQ(right.cellOf[5], 6);
        EXPECT_EQ(right.cellOf[6], 7);
        EXPECT_EQ(right.cellOf[7], 4) << "the piece of (3,1) goes to (0,1)";
        // Of the cells 4, 5 and 6 that the group left, it covers 5 and 6 again, so only 4 is open
        // for the displaced piece.
        EXPECT_EQ(m.emptyCells, std::vector<int>{4});
        EXPECT_TRUE(right.Consistent());
        EXPECT_EQ(m.lost, 0);
    }
    {
        Grid up = g;
        MoveGroup(up, group, 0, 1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(up.cellOf[static_cast<size_t>(4 + k)], 8 + k);
            EXPECT_EQ(up.cellOf[static_cast<size_t>(8 + k)], 4 + k) << "row 2 steps down";
        }
        // Column 3 is outside the group's path, so piece 11 stays.
        EXPECT_EQ(up.cellOf[11], 11);
        EXPECT_TRUE(up.Consistent());
    }
}

TEST(GridMoves, GroupOverAFixedPieceIsRefused) {
    Grid g = Arrange(3, {{0, 0}, {4, 1}, {5, 2}, {1, 4}, {2, 5}});
    Links l;
    ComputeLinks(g, l);
    std::vector<uint8_t> fixed(9, 0);
    // The flags are set by hand. Pieces 3, 6, 7 and 8 also lie at home but are not marked, so they
    // do not block a move.
    fixed[0] = 1;  // piece 0 lies at home
    const std::vector<int> group = GroupOf(l, 4);
    ASSERT_EQ(group, (std::vector<int>{4, 5}));
    // One step left would put piece 4 from cell 1 onto piece 0 in cell 0. One step left and up
    // covers cells 3 and 4 instead, and a move by nothing is allowed as well.
    EXPECT_FALSE(CanMoveGroup(g, l, fixed, group, 4, -1, 0));
    EXPECT_TRUE(CanMoveGroup(g, l, fixed, group, 4, -1, 1));
    EXPECT_TRUE(CanMoveGroup(g, l, fixed, group, 4, 0, 0));
}

