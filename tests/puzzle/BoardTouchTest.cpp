// Fingers on the board: pick-up, clamped group drag, white or red, the drop with displacement, two fingers,
// and the back key.
#include "BoardFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace boardtest;

// A layout passed to Resume is read by piece: entry i is the cell that piece i lies on, and a cell
// number is row times columns plus column, with row 0 at the bottom. In a 3 x 3 layout starting
// {1, 0, 5}, piece 2 lies on cell 5, which is column 2, row 1.
class BoardTouch : public BoardFixture {};

TEST_F(BoardTouch, LonePieceExchangesWithThePieceItIsDroppedOn) {
    BuildBoard();
    // No piece starts at home, so nothing is fixed. Cell (0, 0) holds piece 1 and cell (2, 1)
    // holds piece 2, and neither has a true neighbour beside it, so the drag moves one piece and
    // not a group.
    Resume(3, {1, 0, 5, 2, 6, 7, 3, 8, 4});
    RunUntilReady();
    BlockCtrl* a = board->GetSlotByLocation(0, 0)->block;
    BlockCtrl* b = board->GetSlotByLocation(2, 1)->block;
    sounds.clear();
    DragCell(0, 0, 2, 1);
    // The pointers were taken before the drag, so these checks follow the pieces themselves,
    // whichever cells they end on.
    EXPECT_EQ(a->slot, board->GetSlotByLocation(2, 1));
    EXPECT_EQ(b->slot, board->GetSlotByLocation(0, 0));
    EXPECT_EQ(board->MoveCount(), 1);
    EXPECT_EQ(game->scoreText->text, "1 / 7");
    EXPECT_EQ(board->ingStageInfo->moveCount, 1);
    EXPECT_TRUE(data->isNeedIngSave);
    EXPECT_TRUE(BoardConsistent());
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds.front().name, "block_click");
    EXPECT_FLOAT_EQ(sounds.front().volume, 0.6f);
    EXPECT_EQ(Count("block_click"), 2) << "one at the pick-up, one at the drop";
}

TEST_F(BoardTouch, RowOfThreeMovesRightAndTheEndPieceWrapsToTheStart) {
    BuildBoard();
    const std::vector<int> cells{3, 13, 15, 10, 12, 7, 14, 11, 1, 4, 5, 6, 0, 9, 2, 8};
    // Pieces 9, 10 and 11 lie on cells 4, 5 and 6, in their true order along row 1, so they form
    // one group. Cell 7 at the end of that row holds piece 5, which is in the group's way.
    Resume(4, cells);
    RunUntilReady();
    BlockCtrl* atEnd = board->GetSlotByLocation(3, 1)->block;
    DragCell(1, 1, 2, 1);  // pick the middle piece of the group, one cell right
    EXPECT_EQ(CellOf(9), 5);
    EXPECT_EQ(CellOf(10), 6);
    EXPECT_EQ(CellOf(11), 7);
    // The group takes cells 5 to 7 and leaves cell 4 empty. The pushed-out piece fills that gap,
    // so each cell still holds one piece.
    EXPECT_EQ(atEnd->slot, board->GetSlotByLocation(0, 1));
    EXPECT_EQ(board->MoveCount(), 1);
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardTouch, RowOfThreeMovesUpAndTheRowAboveStepsDown) {
    BuildBoard();
    Resume(4, {3, 13, 15, 10, 12, 7, 14, 11, 1, 4, 5, 6, 0, 9, 2, 8});
    RunUntilReady();
    // Pieces are remembered by pointer before the drag because the check afterwards needs to know
    // who stood above the group, not which numbers they have.
    BlockCtrl* above[3] = {board->GetSlotByLocation(0, 2)->block, board->GetSlotByLocation(1, 2)->block,
                           board->GetSlotByLocation(2, 2)->block};
    BlockCtrl* corner = board->GetSlotByLocation(3, 2)->block;
    // The finger holds the group's west piece this time. One row up takes cells 4, 5, 6 to 8, 9,
    // 10, and the three pieces from there come down to the cells left free.
    DragCell(0, 1, 0, 2);
    EXPECT_EQ(CellOf(9), 8);
    EXPECT_EQ(CellOf(10), 9);
    EXPECT_EQ(CellOf(11), 10);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(above[k]->slot, board->GetSlotByLocation(k, 1));
    EXPECT_EQ(corner->slot, board->GetSlotByLocation(3, 2)) << "outside the group's columns nothing moves";
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardTouch, DraggedGroupStopsAtTheBoardEdge) {
    BuildBoard();
    Resume(4, {3, 13, 15, 10, 12, 7, 14, 11, 1, 4, 5, 6, 0, 9, 2, 8});
    RunUntilReady();
    const engine::Vec2 start = CellScreen(1, 1);
    h->Press(start);
    // The clamp works on the whole group: it is the west piece that meets the first column,
    // although the finger holds the middle one.
    h->MoveTo({start.x - 900, start.y - 1500});  // far past the lower-left corner
    EXPECT_NEAR(Piece(9)->transform().localPosition.x, board->minPosX, 1e-4) << "west piece on the first column";
    EXPECT_NEAR(Piece(9)->transform().localPosition.y, board->minPosY, 1e-4);
    // A held piece is drawn at order 14 while it is dragged.
    EXPECT_EQ(Piece(9)->sr->sortingOrder, 14);
    h->MoveTo({start.x + 3000, start.y + 3000});
    EXPECT_NEAR(Piece(11)->transform().localPosition.x, board->maxPosX, 1e-4) << "east piece on the last column";
    EXPECT_NEAR(Piece(11)->transform().localPosition.y, board->maxPosY, 1e-4);
    // The group is three columns wide, so with its east piece on the last column the west piece
    // stops two column steps short of it. One step is width / 100 in local position units.
    EXPECT_NEAR(Piece(9)->transform().localPosition.x, board->maxPosX - 2 * board->width / 100, 1e-4);
    h->Release({start.x + 3000, start.y + 3000});
    // The drop uses the clamped position and not the finger's: the top right corner of a 4 x 4
    // board gives cells 13, 14 and 15.
    EXPECT_EQ(CellOf(9), 13);
    EXPECT_EQ(CellOf(11), 15);
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardTouch, GroupOverAFixedPieceTurnsRedAndGoesBack) {
    BuildBoard();
    // Piece 1 is the only one at home, on cell 1, and is therefore fixed. The group 9, 10, 11 lies
    // on cells 4 to 6, right above the bottom row.
    const std::vector<int> cells{2, 1, 9, 12, 3, 13, 15, 14, 10, 4, 5, 6, 8, 0, 7, 11};
    Resume(4, cells);
    RunUntilReady();
    ASSERT_TRUE(Piece(1)->isFixed);
    Frames(60);
    // Cleared only after the extra frames, so that the failure sounds counted below come from this
    // drag alone.
    sounds.clear();
    const engine::Vec2 from = CellScreen(1, 1), to = CellScreen(1, 0);
    h->Press(from);
    // One row down puts the group over cells 0, 1 and 2. A single fixed piece under it, on cell 1,
    // is enough to turn all three red.
    h->MoveTo(to);
    for (int k : {9, 10, 11}) EXPECT_EQ(Piece(k)->sr->color, engine::Color::Red()) << "red while over the fixed piece";
    // Row 2 holds pieces 12, 2 and 8 under the group, none of them fixed. The colour has to follow
    // each move, not just the first refusal.
    h->MoveTo(CellScreen(1, 2));
    for (int k : {9, 10, 11}) EXPECT_EQ(Piece(k)->sr->color, engine::Color::White()) << "white over free cells";
    h->MoveTo(to);
    h->Release(to);
    // The whole layout is compared, because a refused drop must leave the other pieces alone as
    // well as the group.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CellOf(i), cells[static_cast<size_t>(i)]) << "nothing changed cell";
    EXPECT_EQ(Count("block_fail"), 3) << "once per piece of the group";
    EXPECT_EQ(board->MoveCount(), 0);
    EXPECT_TRUE(BoardConsistent());
    for (int k : {9, 10, 11}) EXPECT_EQ(Piece(k)->sr->color, engine::Color::White()) << "white again after the drop";
}

TEST_F(BoardTouch, DropOnTheOwnCellIsNoMove) {
    BuildBoard();
    Resume(3, {1, 0, 5, 2, 6, 7, 3, 8, 4});
    RunUntilReady();
    sounds.clear();
    const engine::Vec2 p = CellScreen(2, 2);
    // The offset is small enough that the piece still lies nearest its own cell, so the drop is
    // neither counted as a move nor refused with a failure sound.
    h->Drag(p, {p.x + 20, p.y - 15}, 3);
    EXPECT_EQ(board->MoveCount(), 0);
    EXPECT_EQ(Count("block_click"), 2);
    EXPECT_EQ(static_cast<int>(sounds.size()), 2) << "only the clicks";
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardTouch, FixedPieceCannotBePickedUpOrDisplaced) {
    BuildBoard();
    // Piece 0 is at home on cell 0 and is the only fixed one. Cell 1 holds piece 2, a lone piece,
    // which is why the refusal below sounds just once.
    Resume(3, {0, 2, 1, 4, 3, 6, 5, 8, 7});
    RunUntilReady();
    sounds.clear();
    h->Tap(CellScreen(0, 0));
    EXPECT_EQ(touch->selectedBlock, nullptr);
    EXPECT_EQ(Count("block_click"), 0) << "nothing was picked up";
    // Dropping another piece onto it is refused.
    DragCell(1, 0, 0, 0);
    EXPECT_EQ(CellOf(0), 0);
    EXPECT_EQ(Count("block_fail"), 1);
}

TEST_F(BoardTouch, TouchOutsideTheBoardPicksNothing) {
    BuildBoard();
    Deal(9);
    sounds.clear();
    h->Press({540, 1800});
    EXPECT_EQ(touch->selectedBlock, nullptr);
    h->Release({540, 1800});
    EXPECT_EQ(board->MoveCount(), 0);
    EXPECT_EQ(Count("block_click"), 0);
}

TEST_F(BoardTouch, SecondFingerMovesTheHeldGroupAndTheFirstLiftDrops) {
    BuildBoard();
    Resume(3, {1, 0, 5, 2, 6, 7, 3, 8, 4});
    RunUntilReady();
    BlockCtrl* held = board->GetSlotByLocation(0, 0)->block;
    // The last argument is the finger's number. Finger 0 picks the piece up and stays down while
    // finger 1 does the moving.
    h->Press(CellScreen(0, 0), 0);
    // The second finger starts far away and drags the held piece relative to the first pick-up point.
    engine::Input::FingerDown(1, CellScreen(0, 0));
    Frames(1);
    engine::Input::FingerMove(1, CellScreen(2, 0));
    Frames(1);
    // Finger 1 went from column 0 to column 2, and the held piece moved by the same two columns
    // although finger 0 never moved.
    EXPECT_NEAR(held->transform().localPosition.x, board->GetSlotByLocation(2, 0)->pos.x, 1e-3);
    // The first finger's lift drops the group where the second finger took it.
    h->Release(CellScreen(0, 0), 0);
    // Finger 0 lifts over cell (0, 0), yet the piece lands on (2, 0): the drop goes by where the
    // piece is, not by where the lifting finger is.
    EXPECT_EQ(held->slot, board->GetSlotByLocation(2, 0));
    EXPECT_EQ(board->MoveCount(), 1);
    engine::Input::FingerUp(1, CellScreen(2, 0));
    Frames(1);
    EXPECT_EQ(held->slot, board->GetSlotByLocation(2, 0));
    EXPECT_EQ(board->MoveCount(), 1) << "the second lift drops the piece back on its own cell";
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardTouch, NoTouchesDuringTheRevealOrWithAPopupOpen) {
    BuildBoard();
    // Init and SetBlocks are called directly, without waiting, so that the next check falls inside
    // the reveal.
    board->Init(9);
    board->SetBlocks();
    EXPECT_FALSE(touch->IsTouchAllow());
    RunUntilReady();
    engine::Object* confirm = engine::Object::Create("confirmPopup");
    // Any component will do as the popup here, because the test only switches its object on and
    // off. A new object is active, so this counts as an open popup.
    game->confirmPopupCtrl = confirm->AddComponent<engine::Button>();
    EXPECT_FALSE(touch->IsTouchAllow());
    confirm->SetActive(false);
    EXPECT_TRUE(touch->IsTouchAllow());
}

// Counts the clicks that the back key sends to a popup's close button. Each test opens one popup
// and then changes one condition: a registered locker, or a board that takes no touches.
class BoardBackKey : public BoardFixture {
protected:
    int pressed = 0;
    void OpenPopupWithCloseButton() {
        engine::Object* btn = engine::Object::Create("closeBtn");
        // The listener captures the fixture, so the count outlives this function and can be read
        // by the test.
        btn->AddComponent<engine::Button>()->onClick.AddListener([this] { ++pressed; });
        popups->AddCloseBtnAtList(btn);
    }
};

TEST_F(BoardBackKey, ClosesTheTopPopupWithoutALocker) {
    BuildBoard();
    OpenPopupWithCloseButton();
    h->Back();
    EXPECT_EQ(pressed, 1);
}

TEST_F(BoardBackKey, DoesNothingWhileALockerIsRegistered) {
    BuildBoard();
    OpenPopupWithCloseButton();
    engine::Object* locker = engine::Object::Create("locker");
    // While the locker is registered the back key is swallowed, not stored: after its removal it
    // takes a second press to reach the button, and the count is then 1 and not 2.
    popups->AddBackKeyLocker(locker);
    h->Back();
    EXPECT_EQ(pressed, 0);
    popups->RemoveBackKeyLocker(locker);
    h->Back();
    EXPECT_EQ(pressed, 1);
}

TEST_F(BoardBackKey, IsReadEvenWhileTheBoardRefusesTouches) {
    BuildBoard();
    board->Init(9);  // laid out, nothing dealt: touches are not allowed
    OpenPopupWithCloseButton();
    h->Back();
    EXPECT_EQ(pressed, 1);
}

TEST_F(BoardTouch, TouchOverTheInterfaceWithAClosablePopupOpenPicksNothing) {
    BuildBoard();
    Resume(3, {1, 0, 5, 2, 6, 7, 3, 8, 4});
    RunUntilReady();
    // An interface panel over the whole screen, the board included.
    engine::Object* canvas = engine::Object::CreateUI("popupCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Object* panel = engine::Object::CreateUI("panel", canvas);
    // Stretched over its parent, the panel lies under every touch point used below, so both
    // presses hit the interface and only the registered close button differs between them.
    panel->rect->Stretch();
    panel->AddComponent<engine::Image>();
    engine::Object* btn = engine::Object::Create("closeBtn");
    btn->AddComponent<engine::Button>();
    popups->AddCloseBtnAtList(btn);
    h->Press(CellScreen(1, 1));
    EXPECT_EQ(touch->selectedBlock, nullptr);
    h->Release(CellScreen(1, 1));
    // With no closable popup the same touch reaches the board.
    popups->RemoveCloseBtnAtList(btn);
    h->Press(CellScreen(1, 1));
    EXPECT_NE(touch->selectedBlock, nullptr);
    h->Release(CellScreen(1, 1));
}
