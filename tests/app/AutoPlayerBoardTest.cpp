// The solver on the game's own board under synthetic fingers: every drag it picks is one the board makes exactly
// as the solver expects, and every size from 3 x 3 to 10 x 10 ends in a clear.
#include "puzzle/BoardFixture.h"

#include "app/AutoPlayerSolver.h"
#include "engine/core/Random.h"

namespace {

class AutoPlayerBoardTest : public boardtest::BoardFixture {};

TEST_F(AutoPlayerBoardTest, DragsOnTheRealBoardMatchTheSolversModelUntilTheClear) {
    for (int n = 3; n <= 10; ++n) {
        for (uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(n) + "x" + std::to_string(n) + " seed " + std::to_string(seed));
            BuildBoard();
            engine::Random::InitState(seed * 1000 + static_cast<uint64_t>(n));
            Deal(n * n);
            int drags = 0;
            while (!board->isClear) {
                const board::Grid before = board->CurrentGrid();
                const auto d = autoplay::ChooseDrag(before, drags);
                ASSERT_TRUE(d.has_value()) << "the solver saw a solved board the board does not";
                const int moves = board->MoveCount();
                Drag(CellScreen(d->FromCell(before)), CellScreen(d->ToCell(before)), 5);
                ++drags;
                ASSERT_EQ(board->MoveCount(), moves + 1) << "the board refused drag " << drags;
                ASSERT_EQ(board->CurrentGrid().cellOf, autoplay::After(before, *d).cellOf) << "drag " << drags;
                ASSERT_TRUE(BoardConsistent());
                ASSERT_LE(drags, 3 * n * n);
                if (board->isClear) break;
                RunUntilReady();
            }
            EXPECT_TRUE(board->isClear);
            EXPECT_EQ(board->MoveCount(), drags);
        }
    }
}

}  // namespace
