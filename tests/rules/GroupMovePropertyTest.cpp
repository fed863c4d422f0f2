// Group moves and groups on seeded random boards against the reference model: every allowed move puts every
// piece where the reference puts it, and the groups are the reference's.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardReference.h"
#include "rules/BoardState.h"
#include "rules/GroupMove.h"
#include "rules/Pcg32.h"

namespace {

boardref::Cells CellsOf(const board::Grid& g) { return {g.n, g.pieceAt}; }

TEST(GroupMoveProperty, RandomMovesOfRandomGroupsMatchTheReference) {
    rules::Pcg32 rng(77);
    int moves = 0, displaced = 0;
    for (int t = 0; t < 4000; ++t) {
        const int n = 3 + static_cast<int>(rng.Below(8));
        board::Grid g(n);
        // Scramble with plain exchanges, keeping some true neighbours.
        for (int s = static_cast<int>(rng.Below(static_cast<uint32_t>(n * n))); s > 0; --s) {
            const int a = static_cast<int>(rng.Below(static_cast<uint32_t>(n * n)));
            const int b = static_cast<int>(rng.Below(static_cast<uint32_t>(n * n)));
            std::swap(g.cellOf[static_cast<size_t>(a)], g.cellOf[static_cast<size_t>(b)]);
        }
        g.IndexCells();
        board::Links l;
        board::ComputeLinks(g, l);
        const int held = static_cast<int>(rng.Below(static_cast<uint32_t>(n * n)));
        const std::vector<int> group = board::GroupOf(l, held);
        const boardref::Cells before = CellsOf(g);
        ASSERT_EQ(group, boardref::Group(before, held)) << "trial " << t;
        int minX = n, maxX = -1, minY = n, maxY = -1;
        for (int p : group) {
            const int c = g.cellOf[static_cast<size_t>(p)];
            minX = std::min(minX, c % n), maxX = std::max(maxX, c % n);
            minY = std::min(minY, c / n), maxY = std::max(maxY, c / n);
        }
        const int dx = -minX + static_cast<int>(rng.Below(static_cast<uint32_t>(n - (maxX - minX))));
        const int dy = -minY + static_cast<int>(rng.Below(static_cast<uint32_t>(n - (maxY - minY))));
        const board::GroupMove m = board::MoveGroup(g, group, dx, dy);
        ++moves;
        displaced += static_cast<int>(m.moved.size() + m.stayed.size() - group.size());
        ASSERT_EQ(m.lost, 0);
        ASSERT_TRUE(g.Consistent());
        ASSERT_EQ(g.pieceAt, boardref::Move(before, group, dx, dy).pieceAt)
            << "trial " << t << ": " << n << "x" << n << ", group of " << group.size() << " by " << dx << "," << dy;
    }
    EXPECT_EQ(moves, 4000);
    EXPECT_GT(displaced, 4000) << "the moves must displace pieces";
}

TEST(GroupMoveProperty, TheReferenceRotatesAHandWorkedRow) {
    // 4x4, row 1 at home: pieces 4 5 6 7. The group {4, 5} moves two to the right: it covers 6 and 7, which
    // come round to the cells 4 and 5 it left, in their order.
    board::Grid g(4);
    const boardref::Cells moved = boardref::Move(CellsOf(g), {4, 5}, 2, 0);
    EXPECT_EQ(std::vector<int>(moved.pieceAt.begin() + 4, moved.pieceAt.begin() + 8), (std::vector<int>{6, 7, 4, 5}));
    board::MoveGroup(g, {4, 5}, 2, 0);
    EXPECT_EQ(std::vector<int>(g.pieceAt.begin() + 4, g.pieceAt.begin() + 8), (std::vector<int>{6, 7, 4, 5}));
}

}  // namespace
