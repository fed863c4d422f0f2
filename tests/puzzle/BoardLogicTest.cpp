// Scene-free board rules: cell cut, screen fitting, grid lines, the deal, links and group moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "puzzle/BoardLogic.h"

using namespace board;

namespace {

// A grid where the given pieces lie in the given cells and the rest fill the remaining cells in order.
Grid Arrange(int n, const std::vector<std::pair<int, int>>& pieceToCell) {
    // The result is a full permutation as long as the given pairs name distinct pieces and
    // distinct cells. In that case the pieces left over are as many as the cells left over.
    Grid g(n);
    std::vector<int> cellOf(static_cast<size_t>(n * n), -1);
    std::vector<uint8_t> used(static_cast<size_t>(n * n), 0);
    for (auto [p, c] : pieceToCell) {
        cellOf[static_cast<size_t>(p)] = c;
        used[static_cast<size_t>(c)] = 1;
    }
    int next = 0;
    // Pieces are taken in rising order and next never steps back, so the remaining pieces keep
    // their order. With pieces 0, 4, 5, 1 and 2 placed in cells 0, 1, 2, 4 and 5 of a 3x3 grid,
    // pieces 3, 6, 7 and 8 get cells 3, 6, 7 and 8.
    for (int p = 0; p < n * n; ++p) {
        if (cellOf[static_cast<size_t>(p)] >= 0) continue;
        while (used[static_cast<size_t>(next)]) ++next;
        cellOf[static_cast<size_t>(p)] = next;
        used[static_cast<size_t>(next)] = 1;
    }
    g.cellOf = cellOf;
    // pieceAt is the inverse of cellOf and is derived last, once each piece has its cell.
    for (int p = 0; p < n * n; ++p) g.pieceAt[static_cast<size_t>(cellOf[static_cast<size_t>(p)])] = p;
    return g;
}

}  // namespace

// Cutting each cell to three decimals loses 0.001 pixel over three cells, and the later sizes must
// be built from the cut width rather than from the picture's 1024.
TEST(LayoutRules, CellOfA1024PictureCutThreeWaysIs341_333) {
    const float w = TruncateThreeDecimals(1024.0f / 3.0f);
    EXPECT_EQ(w, 341.333f);
    EXPECT_FLOAT_EQ(w * 3, 1023.999f);
    Layout l = ComputeLayout(1024, 1024, 3, 1080, 1920, 1.0f);
    EXPECT_EQ(l.width, 341.333f);
    EXPECT_EQ(l.height, 341.333f);
    // The frame is 20 pixels larger than the 1023.999-pixel board, not the full 1024.
    EXPECT_NEAR(l.frameSize.x, 20 + 1023.999f * 1080.0f / 1024.0f, 1e-3);
    // The tolerance of 0.001 above is about as large as the difference itself (0.001 * 1080 /
    // 1024), so this strict bound is what tells the truncated board from the full picture.
    EXPECT_LT(l.frameSize.x, 20 + 1080.0f);
}

TEST(LayoutRules, TruncationCutsTowardZero) {
    struct Case { float in, out; };
    // 341.3339 and 0.0009 would come out as 341.334 and 0.001 if the cut rounded. 256, 204.8 and
    // 146.2857 are 1024 cut four, five and seven ways. The comparison is exact, so the result has
    // to be the same float as the literal.
    for (Case c : {Case{341.3339f, 341.333f}, Case{256.0f, 256.0f}, Case{0.0009f, 0.0f}, Case{204.8f, 204.8f},
                   Case{146.2857f, 146.285f}}) {
        EXPECT_EQ(TruncateThreeDecimals(c.in), c.out) << c.in;
    }
}

TEST(LayoutRules, FullHdPortraitFillsTheWidth) {
    // The last argument is 0.5625 (9 / 16) divided by the screen's width over height, which gives
    // 1 for 1080x1920.
    Layout l = ComputeLayout(1024, 1024, 3, 1080, 1920, 0.5625f / (1080.0f / 1920.0f));
    EXPECT_FLOAT_EQ(l.adjustX, 1);
    EXPECT_FLOAT_EQ(l.adjustY, 1);
    EXPECT_FLOAT_EQ(l.screenRatio, 1080.0f / 1024.0f);
    EXPECT_FLOAT_EQ(l.parentsPos.y, -3.29f);
    // At 100 pixels a unit, half of 1920 pixels is 9.6 units.
    EXPECT_FLOAT_EQ(l.cameraHalfHeight, 9.6f);
    // Left edge at the screen's left (-5.4 world units), right edge at its right.
    EXPECT_NEAR(l.containerPos.x, -5.4f, 1e-4);
    // The board is 1023.999 * 1.0547 / 100, about 10.8 units wide, so starting from -5.4 it ends
    // at 5.4.
    EXPECT_NEAR(l.containerPos.x + l.containerScale * l.width * 3 / 100, 5.4f, 1e-4);
    EXPECT_FLOAT_EQ(l.containerPos.y, -3.29f);
    // The snow sits above the camera's upper edge: 9.6 * 1.1041666 is about 10.6.
    EXPECT_NEAR(l.snowPos.y, 9.6f * 1.1041666f, 1e-5);
    EXPECT_FLOAT_EQ(l.snowScale, 1.0f);
}

TEST(LayoutRules, WideScreenShrinksTallScreenDoesNot) {
    struct Case { float w, h, adjustX; };
    for (Case c : {Case{1440, 1920, 0.75f}, Case{1080, 1920, 1.0f}, Case{1080, 2400, 1.0f}, Case{1536, 2048, 0.75f}}) {
        // A 1440x1920 screen gives 0.5625 / 0.75 = 0.75 and the board shrinks by that factor. A
        // 1080x2400 screen gives 0.5625 / 0.45 = 1.25, yet adjustX stays at 1.
        const float ratio = 0.5625f / (c.w / c.h);
        Layout l = ComputeLayout(1024, 1024, 4, c.w, c.h, ratio);
        EXPECT_FLOAT_EQ(l.adjustX, c.adjustX) << c.w << "x" << c.h;
        // Board width as a share of the screen width.
        const float boardPx = l.containerScale * l.width * 4 * (c.h / (2 * l.cameraHalfHeight)) / 100;
        // Four cells of 256 make exactly 1024, so the last factor is 1 here and the share equals
        // adjustX: 1080 of 1440 pixels on the first screen.
        EXPECT_NEAR(boardPx / c.w, c.adjustX * (l.width * 4 / 1024), 1e-4);
        // Centred horizontally.
        EXPECT_NEAR(l.containerPos.x + l.containerScale * l.width * 4 / 200, 0, 1e-4);
    }
}

TEST(LayoutRules, GridLinesAlternateSidesAndDelays) {
    Layout l = ComputeLayout(1024, 1024, 4, 1080, 1920, 1.0f);
    auto lines = ComputeGridLines(l, 1080, 1920);
    // A 4x4 board has three inner borders in each direction. The list interleaves them, with
    // vertical lines at even indexes and horizontal ones at odd indexes, and each starts 0.03 s
    // after the one before.
    ASSERT_EQ(lines.size(), 6u);
    const float delays[] = {0.1f, 0.13f, 0.16f, 0.19f, 0.22f, 0.25f};
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_NEAR(lines[k].delay, delays[k], 1e-5);
        EXPECT_EQ(lines[k].isHorizontal, k % 2 == 1);
        // The side changes with each pair of lines, not with each line: k = 0 and 1 give +1, 2 and
        // 3 give -1, 4 and 5 give +1 again.
        const float sign = (k / 2) % 2 == 0 ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(lines[k].offset, sign * (lines[k].isHorizontal ? 10.8f : 19.2f));
    }
    // Vertical line 1 sits one cell in and starts one screen height away (in world units).
    EXPECT_FLOAT_EQ(lines[0].localPos.x, l.width / 100);
    // localPos is in the scaled container's units, so it is multiplied by containerScale to
    // compare with world units. secondPoint below already includes that scale.
    EXPECT_FLOAT_EQ(lines[0].localPos.y * l.containerScale, 19.2f);
    EXPECT_NEAR(lines[0].secondPoint.y, l.containerScale * l.height * 4 / 100, 1e-5);
    EXPECT_NEAR(lines[1].secondPoint.x, l.containerScale * l.width * 4 / 100, 1e-5);
}

TEST(DealRules, FollowsItsRulesOnManySeeds) {
    int trades = 0;
    for (int n = 3; n <= 10; ++n) {
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            // The factor is far larger than any n used here, so no two pairs of seed and n share a
            // generator seed.
            engine::Random::Generator rng(seed * 7919 + static_cast<uint64_t>(n));
            DealResult r = Deal(n * n, n, [&](int k) { return rng.Range(0, k); });
            ASSERT_EQ(static_cast<int>(r.assign.size()), n * n);
            // A set drops duplicates, so a full-sized set proves that no slot was dealt twice.
            std::set<int> cells(r.assign.begin(), r.assign.end());
            ASSERT_EQ(static_cast<int>(cells.size()), n * n) << "each slot dealt once";
            trades += static_cast<int>(r.traded.size());
            for (int i = 0; i < n * n; ++i) {
                // A piece that traded took over piece 0's slot without choosing it, so the rules
                // for a drawn slot are not asked of it.
                const bool traded = std::find(r.traded.begin(), r.traded.end(), i) != r.traded.end();
                if (traded || i == 0) continue;
                // A trade moves piece 0 after its neighbours were tested against it.
                const bool zeroMoved = !r.traded.empty();
                const int a = r.assign[static_cast<size_t>(i)];
                EXPECT_NE(a, i) << "home cell";
                if (!(zeroMoved && i == 1)) {
                    // The rule works on plain slot indexes, so it also holds across a row end: on
                    // a 3x3 board piece 3 may not take slot 6 after piece 2 took slot 5, although
                    // those cells do not touch.
                    EXPECT_NE(a, r.assign[static_cast<size_t>(i) - 1] + 1) << "right after the piece before";
                }
                // Pieces below n form the bottom row and have no lower neighbour. Piece n has
                // piece 0 below it, so a trade excuses it just as it excuses piece 1 above.
                if (i >= n && !(zeroMoved && i == n)) {
                    EXPECT_NE(r.assign[static_cast<size_t>(i - n)], a - n) << "above its lower neighbour";
                }
            }
            if (r.traded.empty()) {
                EXPECT_NE(r.assign[0], 0);
            }
        }
    }
    // Without a single trade the exemptions above would never be used and the test would say
    // nothing about them.
    EXPECT_GT(trades, 0) << "the seeds should exercise the trade with piece 0";
}

TEST(DealRules, FourthRefusalTradesWithPieceZero) {
    // 3x3: piece 0 takes slot 5; piece 1 draws its own home cell four times.
    std::vector<int> draws;
    // The callback gets the number of free slots and returns an index into them, so counting its
    // calls scripts the whole deal. Calls 2 to 5 are piece 1's four refused draws.
    int call = 0;
    DealResult r = Deal(9, 3, [&](int count) {
        ++call;
        if (call == 1) return 5;            // free = 0..8: slot 5 for piece 0
        if (call <= 5) return 1;            // free = 0,1,2,3,4,6,7,8: slot 1 is piece 1's home
        return count - 1;                   // later pieces: the last free slot, which passes
    });
    EXPECT_EQ(r.traded, std::vector<int>{1});
    // The check above is not fatal, so reading the first element needs this guard against an empty
    // list.
    ASSERT_FALSE(r.traded.empty());
    EXPECT_EQ(r.traded[0], 1);
    EXPECT_EQ(r.assign[0], 1) << "piece 0 takes the refused candidate";
    EXPECT_EQ(r.assign[1], 5) << "piece 1 takes piece 0's slot";
}

// Piece 0 has no earlier piece to trade with, so it has to draw again until a slot other than its
// home comes up.
TEST(DealRules, PieceZeroDrawingItsHomeFourTimesKeepsDrawing) {
    int call = 0;
    DealResult r = Deal(9, 3, [&](int count) {
        ++call;
        if (call <= 6) return 0;  // six draws of slot 0, piece 0's home
        return count - 1;
    });
    // Draws 1 to 4 are the ordinary ones. Draws 5 and 6 still give slot 0 and draw 7 gives slot 8,
    // which makes three extra draws.
    EXPECT_EQ(r.extraDrawsOfPieceZero, 3);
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
    // cellOf and pieceAt hold the same placement from both sides, so a swap made by hand has to be
    // written to both.
    g.pieceAt[6] = 5;
    g.pieceAt[7] = 4;
    // The same Links object is filled a second time, so links left from the first call would show
    // up in the checks below.
    ComputeLinks(g, l);
    EXPECT_FALSE(l.isLinked[4]);
    EXPECT_FALSE(l.isLinked[5]);
    EXPECT_EQ(l.parent[5], 5);
}

TEST(GridLinks, GroupsMatchConnectedTrueNeighboursOnRandomBoards) {
    engine::Random::Generator rng(99);
    for (int t = 0; t < 2000; ++t) {
        // Sizes run from 3 to 8, and the fixed generator seed makes each run test the same boards.
        const int n = 3 + static_cast<int>(rng.Below(6));
        Grid g(n);
        // A few swaps and row shifts keep many true neighbours.
        for (int k = static_cast<int>(rng.Below(5)); k > 0; --k) {
            const int a = static_cast<int>(rng.Below(static_cast<uint64_t>(n * n)));
            const int b = static_cast<int>(rng.Below(static_cast<uint64_t>(n * n)));
            std::swap(g.cellOf[static_cast<size_t>(a)], g.cellOf[static_cast<size_t>(b)]);
        }
        // The swaps touched cellOf alone, so pieceAt is rebuilt from it before the links are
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
                    // q is the piece next to p in the finished picture. Opposite sides are stored
                    // in pairs, 0 with 1 and 2 with 3, so s ^ 1 is the side of q that faces p.
                    const int q = p + kSideDx[s] + kSideDy[s] * n;
                    EXPECT_TRUE(l.isLink[static_cast<size_t>(q)][static_cast<size_t>(s ^ 1)]) << "links are mutual";
                    int a = find(p), b = find(q);
                    // The larger root always goes under the smaller one, so a group's root is its
                    // lowest piece, the same piece that parent has to name. An unlinked piece
                    // stays its own root.
                    uf[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
                }
        for (int p = 0; p < n * n; ++p) EXPECT_EQ(l.parent[static_cast<size_t>(p)], find(p));
    }
}

TEST(GridLinks, SolvedBoardIsOneGroupUnderPieceZero) {
    for (int n = 3; n <= 10; ++n) {
        // A new Grid starts with each piece in its home cell, so it needs no arranging to be
        // solved.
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
        // Each direction works on its own copy, because MoveGroup changes the grid it is given.
        Grid right = g;
        GroupMove m = MoveGroup(right, group, 1, 0);
        EXPECT_EQ(right.cellOf[4], 5);
        EXPECT_EQ(right.cellOf[5], 6);
        EXPECT_EQ(right.cellOf[6], 7);
        // The group leaves cells 4, 5 and 6 for 5, 6 and 7, so cell 4 is the only one it vacates
        // and the displaced piece has to cross the whole row to reach it.
        EXPECT_EQ(right.cellOf[7], 4) << "the piece of (3,1) goes to (0,1)";
        EXPECT_EQ(m.emptyCells, std::vector<int>{4});
        EXPECT_TRUE(right.Consistent());
        EXPECT_EQ(m.lost, 0);
    }
    {
        Grid up = g;
        MoveGroup(up, group, 0, 1);
        for (int k = 0; k < 3; ++k) {
            // Moving up, the old and new cells do not overlap, so each displaced piece takes the
            // cell straight below it. Cell 11 is not covered and its piece stays.
            EXPECT_EQ(up.cellOf[static_cast<size_t>(4 + k)], 8 + k);
            EXPECT_EQ(up.cellOf[static_cast<size_t>(8 + k)], 4 + k) << "row 2 steps down";
        }
        EXPECT_EQ(up.cellOf[11], 11);
        EXPECT_TRUE(up.Consistent());
    }
}

TEST(GridMoves, GroupOverAFixedPieceIsRefused) {
    // The bottom row reads 0, 4, 5 and the middle row 3, 1, 2, so pieces 4 and 5 form a group
    // directly to the right of piece 0.
    Grid g = Arrange(3, {{0, 0}, {4, 1}, {5, 2}, {1, 4}, {2, 5}});
    Links l;
    ComputeLinks(g, l);
    std::vector<uint8_t> fixed(9, 0);
    fixed[0] = 1;  // piece 0 lies at home
    const std::vector<int> group = GroupOf(l, 4);
    ASSERT_EQ(group, (std::vector<int>{4, 5}));
    // One step left would put piece 4 on fixed piece 0. Going left and up covers cells 3 and 4,
    // whose pieces are not fixed, and a zero offset covers only the group itself.
    EXPECT_FALSE(CanMoveGroup(g, l, fixed, group, 4, -1, 0));
    EXPECT_TRUE(CanMoveGroup(g, l, fixed, group, 4, -1, 1));
    EXPECT_TRUE(CanMoveGroup(g, l, fixed, group, 4, 0, 0));
}

TEST(GridMoves, ClampKeepsCentresBetweenTheOutermostCells) {
    const float sr = 1.2f;
    // These are the centres of the group's outermost pieces on each side, in unscaled board units,
    // while the offset is in scaled units. Each direction is limited by its own piece: upward the
    // north piece has 3.5 - 1.5 = 2 units left, which is 2.4 after scaling.
    engine::Vec3 e{2.5f, 0.5f, 0}, w{0.5f, 0.5f, 0}, s{0.5f, 0.5f, 0}, n{1.5f, 1.5f, 0};
    engine::Vec3 d = ClampGroupOffset({-3, 10, 0}, sr, e, w, s, n, 0.5f, 0.5f, 3.5f, 3.5f);
    EXPECT_FLOAT_EQ(d.x, 0);                      // the west piece is already in the first column
    EXPECT_FLOAT_EQ(d.y, (3.5f - 1.5f) * sr);     // the north piece stops on the last row
    d = ClampGroupOffset({5, -5, 0}, sr, e, w, s, n, 0.5f, 0.5f, 3.5f, 3.5f);
    EXPECT_FLOAT_EQ(d.x, (3.5f - 2.5f) * sr);
    EXPECT_FLOAT_EQ(d.y, 0);
}
