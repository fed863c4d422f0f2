// The board by keyboard: the cursor, pick-up and drop with Submit, the same refusal as a finger's, and Escape.
#include <cmath>

#include "BoardFixture.h"
#include "puzzle/BoardCursorCtrl.h"

using namespace boardtest;

// These tests play the board through key presses and compare the result with what a finger would
// do. Resume sets a known layout, CursorTo walks the cursor with arrows, and Submit picks up or
// drops what lies under it. The state checked sits in BoardCursorCtrl::instance and in
// touch->selectedBlock, which the keyboard shares with touch input.
class BoardKeys : public BoardFixture {
protected:
    // The key is only handed to the input here; the frame after it lets the board act on it, so
    // presses never share a frame.
    void Key(engine::NavKey k) {
        engine::Input::Nav(k);
        Frames(1);
    }
    // Arrow presses, chosen by where the cells are on the screen, until the cursor is on the cell.
    void CursorTo(int x, int y) {
        BoardCursorCtrl* c = BoardCursorCtrl::instance;
        ASSERT_NE(c, nullptr);
        // The first arrow only shows the cursor, so this press costs no step.
        if (!c->shown) Key(engine::NavKey::Up);
        // The longest walk on a 4 by 4 board is 6 steps, so 20 is ample; a cursor that gets stuck
        // ends in the asserts below instead of looping for ever.
        for (int guard = 0; guard < 20 && (c->cursorX != x || c->cursorY != y); ++guard) {
            const engine::Vec2 here = CellScreen(c->cursorX, c->cursorY), there = CellScreen(x, y);
            const float dx = there.x - here.x, dy = there.y - here.y;
            // The axis with more screen distance left goes first and a tie goes to the vertical:
            // from (0, 0) to (2, 1) the first press is Right.
            Key(std::abs(dx) > std::abs(dy) ? (dx > 0 ? engine::NavKey::Right : engine::NavKey::Left)
                                            : (dy > 0 ? engine::NavKey::Up : engine::NavKey::Down));
        }
        ASSERT_EQ(c->cursorX, x);
        ASSERT_EQ(c->cursorY, y);
    }
};

TEST_F(BoardKeys, LonePieceExchangesWithThePieceTheCursorDropsItOn) {
    BuildBoard();
    Resume(3, {1, 0, 5, 2, 6, 7, 3, 8, 4});
    RunUntilReady();
    // In this layout cell 0 holds piece 1 and cell 5, at (2, 1), holds piece 2. Neither lies
    // beside a home neighbour, so each moves alone.
    BlockCtrl* a = board->GetSlotByLocation(0, 0)->block;
    BlockCtrl* b = board->GetSlotByLocation(2, 1)->block;
    CursorTo(0, 0);
    sounds.clear();
    Key(engine::NavKey::Submit);
    EXPECT_TRUE(BoardCursorCtrl::instance->Holding());
    EXPECT_EQ(touch->selectedBlock, a);
    CursorTo(2, 1);
    // The held piece is carried over the cursor's cell, as a finger would carry it.
    const engine::Vec2 carried = engine::Camera::main->WorldToScreenPoint(a->transform().Position());
    EXPECT_NEAR(carried.x, CellScreen(2, 1).x, 1.0f);
    EXPECT_NEAR(carried.y, CellScreen(2, 1).y, 1.0f);
    Key(engine::NavKey::Submit);
    EXPECT_FALSE(BoardCursorCtrl::instance->Holding());
    EXPECT_EQ(a->slot, board->GetSlotByLocation(2, 1));
    EXPECT_EQ(b->slot, board->GetSlotByLocation(0, 0));
    EXPECT_EQ(board->MoveCount(), 1);
    EXPECT_EQ(Count("block_click"), 2) << "one at the pick-up, one at the drop";
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardKeys, GroupCarriedOverAFixedPieceTurnsRedAndGoesBackOnTheDrop) {
    BuildBoard();
    // Piece 1 is the only one at home. Pieces 9, 10 and 11 lie in cells 4, 5 and 6 in their home
    // order and so move as one group.
    const std::vector<int> cells{2, 1, 9, 12, 3, 13, 15, 14, 10, 4, 5, 6, 8, 0, 7, 11};
    Resume(4, cells);
    RunUntilReady();
    ASSERT_TRUE(Piece(1)->isFixed);
    Frames(60);
    CursorTo(1, 1);
    Key(engine::NavKey::Submit);
    // Cleared after the pick-up, so the count at the end covers only the carrying and the drop.
    sounds.clear();
    // The cursor holds the group by its middle piece, so at (1, 0) the group covers cells 0 to 2,
    // and cell 1 is the fixed piece's.
    CursorTo(1, 0);
    for (int k : {9, 10, 11}) EXPECT_EQ(Piece(k)->sr->color, engine::Color::Red()) << "red while over the fixed piece";
    CursorTo(1, 2);
    for (int k : {9, 10, 11}) EXPECT_EQ(Piece(k)->sr->color, engine::Color::White()) << "white over free cells";
    CursorTo(1, 0);
    Key(engine::NavKey::Submit);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CellOf(i), cells[static_cast<size_t>(i)]) << "nothing changed cell";
    EXPECT_EQ(Count("block_fail"), 3) << "once per piece of the group, as after a finger's drop";
    EXPECT_EQ(board->MoveCount(), 0);
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardKeys, FixedPieceIsNotPickedUpAndEscapePutsAHeldGroupBack) {
    BuildBoard();
    const std::vector<int> cells{2, 1, 9, 12, 3, 13, 15, 14, 10, 4, 5, 6, 8, 0, 7, 11};
    Resume(4, cells);
    RunUntilReady();
    CursorTo(1, 0);  // piece 1 is home, fixed
    Key(engine::NavKey::Submit);
    EXPECT_FALSE(BoardCursorCtrl::instance->Holding());
    EXPECT_EQ(touch->selectedBlock, nullptr);
    // Cell 14 holds piece 7, which is away from home and can be lifted.
    CursorTo(2, 3);
    Key(engine::NavKey::Submit);
    ASSERT_TRUE(BoardCursorCtrl::instance->Holding());
    CursorTo(0, 3);
    // Back comes while the piece is over another cell, so the checks below tell a cancel from a
    // drop.
    h->Back();
    EXPECT_FALSE(BoardCursorCtrl::instance->Holding());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CellOf(i), cells[static_cast<size_t>(i)]) << "the group went back";
    EXPECT_EQ(board->MoveCount(), 0);
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardKeys, TheFirstArrowShowsTheCursorWithoutMovingItAndStopsAtTheEdge) {
    BuildBoard();
    Resume(3, {1, 0, 5, 2, 6, 7, 3, 8, 4});
    RunUntilReady();
    BoardCursorCtrl* c = BoardCursorCtrl::instance;
    EXPECT_FALSE(c->shown);
    Key(engine::NavKey::Right);
    EXPECT_TRUE(c->shown);
    EXPECT_EQ(c->cursorX, 0) << "shown first, not moved";
    EXPECT_FALSE(c->Step(-1, 0)) << "no cell left of the first column";
    EXPECT_TRUE(c->Step(1, 0));
    EXPECT_TRUE(c->Step(1, 0));
    // A refused step returns false and leaves the cursor where it was, in column 2.
    EXPECT_FALSE(c->Step(1, 0)) << "no cell right of the last column";
    EXPECT_EQ(c->cursorX, 2);
    // A finger on the board hides the cursor again.
    h->Tap(CellScreen(1, 1));
    EXPECT_FALSE(c->shown);
}
