// Seeded random drags and drops on boards of 3x3 to 10x10: after every drop the board holds together and its
// pieces lie where a reference model of the move puts them.
#include "BoardFixture.h"
#include "BoardReference.h"

using namespace boardtest;

class BoardProperty : public BoardFixture {};

TEST_F(BoardProperty, RandomDragsKeepTheBoardWhole) {
    BuildBoard();
    // The fixed seed repeats the same drags on each run, so a failing board and drop number can be
    // reproduced.
    engine::Random::Generator rng(20240611);
    int moves = 0, refused = 0, backHome = 0, real = 0, clears = 0;
    for (int n = 3; n <= 10; ++n) {
        // Smaller boards get more drops: 933 at 3x3 down to 280 at 10x10, 4000 in all.
        const int dropsPerBoard = 2800 / n;
        Deal(n * n);
        // A fatal assertion inside a helper leaves only that helper, so the test has to ask for it
        // and stop here.
        if (HasFatalFailure()) return;
        for (int k = 0; k < dropsPerBoard; ++k) {
            // A cleared board no longer allows touch, so drags on it would do nothing. A fresh
            // deal replaces it.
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

            // What should happen, from the reference: the group by a walk over true neighbours, the move
            // as the rotation of chains, refused over a fixed piece.
            boardref::Cells cells{n, std::vector<int>(static_cast<size_t>(n * n))};
            // The reference names pieces by home index, so the board is translated to that
            // numbering before the drag changes it.
            for (BlockCtrl* b : board->_block) cells.pieceAt[static_cast<size_t>(CellOf(b->HomeIndex(n)))] = b->HomeIndex(n);
            const int heldIdx = held->HomeIndex(n);
            const std::vector<int> group = boardref::Group(cells, heldIdx);
            int minX = n, maxX = -1, minY = n, maxY = -1;
            for (int p : group) {
                const int c = cells.CellOf(p);
                minX = std::min(minX, c % n), maxX = std::max(maxX, c % n);
                minY = std::min(minY, c / n), maxY = std::max(maxY, c / n);
            }
            // The whole group has to stay on the board, not just the held piece. If it spans
            // columns 1 to 3 of four and is held in column 1, a target in column 3 asks for +2 but
            // gets 0.
            const int dx = std::clamp(tx - held->slot_x, -minX, n - 1 - maxX);
            const int dy = std::clamp(ty - held->slot_y, -minY, n - 1 - maxY);
            bool allowed = true;
            for (int p : group) {
                const int c = cells.CellOf(p);
                // The covered piece may belong to the group itself when the old and new cells
                // overlap.
                const int covered = cells.pieceAt[static_cast<size_t>((c / n + dy) * n + c % n + dx)];
                if (Piece(covered)->isFixed) allowed = false;
            }
            const bool expectMove = allowed && (dx != 0 || dy != 0);
            const boardref::Cells expected = expectMove ? boardref::Move(cells, group, dx, dy) : cells;

            std::vector<int> fixedCells;
            // Entries follow the order of _block but are read by home index below, so this relies
            // on _block being in home order. -1 marks a piece that was not fixed.
            for (BlockCtrl* b : board->_block) fixedCells.push_back(b->isFixed ? CellOf(b->HomeIndex(n)) : -1);
            const int before = board->MoveCount();

            h->Drag(CellScreen(held->slot_x, held->slot_y), CellScreen(tx, ty), 1 + static_cast<int>(rng.Below(4)));
            ++moves;
            // A drop clamped to no offset counts as going back home. Only a real offset stopped by
            // a fixed piece counts as refused.
            if (!expectMove) (dx == 0 && dy == 0 ? ++backHome : ++refused);
            else ++real;

            // These checks are fatal because later drops would start from a broken board and
            // report misleading errors.
            ASSERT_TRUE(BoardConsistent()) << "board " << n << " drop " << k;
            ASSERT_EQ(board->MoveCount(), before + (expectMove ? 1 : 0)) << "board " << n << " drop " << k;
            for (int i = 0; i < n * n; ++i) {
                ASSERT_EQ(CellOf(i), expected.CellOf(i)) << "board " << n << " drop " << k;
                if (fixedCells[static_cast<size_t>(i)] >= 0) {
                    ASSERT_EQ(CellOf(i), fixedCells[static_cast<size_t>(i)]) << "a fixed piece moved";
                    ASSERT_TRUE(Piece(i)->isFixed);
                }
            }
            bool allHome = true;
            for (int i = 0; i < n * n; ++i) allHome = allHome && CellOf(i) == i;
            // Only one direction is asserted: all pieces at home must mean a cleared board.
            if (allHome) {
                ASSERT_TRUE(board->isClear);
            }
            ASSERT_EQ(board->ingStageInfo->moveCount, board->MoveCount());
        }
    }
    EXPECT_GT(moves, 3000);
    // These floors make sure that the random drags reached each outcome often enough for the
    // checks to mean something.
    EXPECT_GT(real, 1000);
    EXPECT_GT(refused, 20) << "drops over fixed pieces must be exercised";
    EXPECT_GT(backHome, 20);
    // The number of clears is left to chance, so it is reported rather than asserted.
    RecordProperty("clears", clears);
}
