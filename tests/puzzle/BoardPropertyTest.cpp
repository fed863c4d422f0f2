// Seeded random drags and drops on boards of 3x3 to 10x10: after every drop the board model holds together.
#include "BoardFixture.h"

using namespace boardtest;

class BoardProperty : public BoardFixture {};

TEST_F(BoardProperty, RandomDragsKeepTheBoardWhole) {
    BuildBoard();
    engine::Random::Generator rng(20240611);
    int moves = 0, refused = 0, backHome = 0, real = 0, clears = 0;
    for (int n = 3; n <= 10; ++n) {
        const int dropsPerBoard = 2800 / n;
        Deal(n * n);
        if (HasFatalFailure()) return;
        for (int k = 0; k < dropsPerBoard; ++k) {
            if (board->isClear) {
                ++clears;
                Deal(n * n);
                if (HasFatalFailure()) return;
            }
            // Pick an unfixed piece and a cell to drag it to.
            std::vector<BlockCtrl*> free;
            for (BlockCtrl* b : board->_block)
                if (!b->isFixed) free.push_back(b);
            ASSERT_FALSE(free.empty());
            BlockCtrl* held = free[rng.Below(free.size())];
            const int tx = static_cast<int>(rng.Below(static_cast<uint64_t>(n)));
            const int ty = static_cast<int>(rng.Below(static_cast<uint64_t>(n)));

            // What should happen, from the scene-free rules.
            board::Grid grid = board->CurrentGrid();
            board::Links links;
            board::ComputeLinks(grid, links);
            std::vector<uint8_t> fixed;
            for (BlockCtrl* b : board->_block) fixed.push_back(b->isFixed ? 1 : 0);
            const int heldIdx = held->HomeIndex(n);
            const std::vector<int> group = board::GroupOf(links, heldIdx);
            int minX = n, maxX = -1, minY = n, maxY = -1;
            for (int p : group) {
                const int c = grid.cellOf[static_cast<size_t>(p)];
                minX = std::min(minX, c % n), maxX = std::max(maxX, c % n);
                minY = std::min(minY, c / n), maxY = std::max(maxY, c / n);
            }
            const int dx = std::clamp(tx - held->slot_x, -minX, n - 1 - maxX);
            const int dy = std::clamp(ty - held->slot_y, -minY, n - 1 - maxY);
            const bool allowed = board::CanMoveGroup(grid, links, fixed, group, heldIdx, dx, dy);
            const bool expectMove = allowed && (dx != 0 || dy != 0);
            board::Grid expected = grid;
            if (expectMove) board::MoveGroup(expected, group, dx, dy);

            std::vector<int> fixedCells;
            for (BlockCtrl* b : board->_block) fixedCells.push_back(b->isFixed ? CellOf(b->HomeIndex(n)) : -1);
            const int before = board->MoveCount();

            h->Drag(CellScreen(held->slot_x, held->slot_y), CellScreen(tx, ty), 1 + static_cast<int>(rng.Below(4)));
            ++moves;
            if (!expectMove) (dx == 0 && dy == 0 ? ++backHome : ++refused);
            else ++real;

            ASSERT_TRUE(BoardConsistent()) << "board " << n << " drop " << k;
            ASSERT_EQ(board->MoveCount(), before + (expectMove ? 1 : 0)) << "board " << n << " drop " << k;
            for (int i = 0; i < n * n; ++i) {
                ASSERT_EQ(CellOf(i), expected.cellOf[static_cast<size_t>(i)]) << "board " << n << " drop " << k;
                if (fixedCells[static_cast<size_t>(i)] >= 0) {
                    ASSERT_EQ(CellOf(i), fixedCells[static_cast<size_t>(i)]) << "a fixed piece moved";
                    ASSERT_TRUE(Piece(i)->isFixed);
                }
            }
            bool allHome = true;
            for (int i = 0; i < n * n; ++i) allHome = allHome && CellOf(i) == i;
            if (allHome) {
                ASSERT_TRUE(board->isClear);
            }
            ASSERT_EQ(board->ingStageInfo->moveCount, board->MoveCount());
        }
    }
    EXPECT_GT(moves, 3000);
    EXPECT_GT(real, 1000);
    EXPECT_GT(refused, 20) << "drops over fixed pieces must be exercised";
    EXPECT_GT(backHome, 20);
    RecordProperty("clears", clears);
}

TEST_F(BoardProperty, RandomGroupMovesPreserveTheGridWithoutAScene) {
    engine::Random::Generator rng(77);
    int moves = 0;
    for (int t = 0; t < 4000; ++t) {
        const int n = 3 + static_cast<int>(rng.Below(8));
        board::Grid g(n);
        // Scramble with plain exchanges, keeping some true neighbours.
        for (int s = static_cast<int>(rng.Below(static_cast<uint64_t>(n * n))); s > 0; --s) {
            const int a = static_cast<int>(rng.Below(static_cast<uint64_t>(n * n)));
            const int b = static_cast<int>(rng.Below(static_cast<uint64_t>(n * n)));
            std::swap(g.cellOf[static_cast<size_t>(a)], g.cellOf[static_cast<size_t>(b)]);
        }
        for (int p = 0; p < n * n; ++p) g.pieceAt[static_cast<size_t>(g.cellOf[static_cast<size_t>(p)])] = p;
        board::Links l;
        board::ComputeLinks(g, l);
        const int held = static_cast<int>(rng.Below(static_cast<uint64_t>(n * n)));
        const auto group = board::GroupOf(l, held);
        int minX = n, maxX = -1, minY = n, maxY = -1;
        for (int p : group) {
            const int c = g.cellOf[static_cast<size_t>(p)];
            minX = std::min(minX, c % n), maxX = std::max(maxX, c % n);
            minY = std::min(minY, c / n), maxY = std::max(maxY, c / n);
        }
        const int dx = -minX + static_cast<int>(rng.Below(static_cast<uint64_t>(n - (maxX - minX))));
        const int dy = -minY + static_cast<int>(rng.Below(static_cast<uint64_t>(n - (maxY - minY))));
        board::GroupMove m = board::MoveGroup(g, group, dx, dy);
        ++moves;
        ASSERT_EQ(m.lost, 0);
        ASSERT_TRUE(g.Consistent());
    }
    EXPECT_EQ(moves, 4000);
}
