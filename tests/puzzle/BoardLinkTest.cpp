// Links, groups, fixed pieces, border lines, progress and the block sound, seen through dealt and resumed boards.
#include "BoardFixture.h"
#include "engine/render/LineRenderer.h"
#include "puzzle/LineCtrl.h"

using namespace boardtest;

namespace {

// Frames in which the piece's alpha went below 0.75 after having been above it.
int Dips(const std::vector<float>& alpha) {
    int dips = 0;
    bool low = false;
    for (float a : alpha) {
        if (!low && a < 0.75f) { ++dips; low = true; }
        if (low && a > 0.95f) low = false;
    }
    return dips;
}

}  // namespace

class BoardLinks : public BoardFixture {
protected:
    // Alpha of each piece over the next frames.
    std::vector<std::vector<float>> Watch(int frames) {
        std::vector<std::vector<float>> out(board->_block.size());
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            for (size_t i = 0; i < board->_block.size(); ++i) out[i].push_back(board->_block[i]->sr->color.a);
        }
        return out;
    }
};

TEST_F(BoardLinks, TrueNeighboursSideBySideLinkUnderTheLowerLeftPiece) {
    BuildBoard();
    // Homes (1,1) and (2,1) lie in cells (0,2) and (1,2); nothing else links.
    Resume(3, {1, 0, 5, 2, 6, 7, 3, 8, 4});
    RunUntilReady();
    EXPECT_TRUE(Piece(4)->_isLink[static_cast<int>(DIRECTION::East)]);
    EXPECT_TRUE(Piece(5)->_isLink[static_cast<int>(DIRECTION::West)]);
    EXPECT_EQ(Piece(4)->linkParentBlock, Piece(4));
    EXPECT_EQ(Piece(5)->linkParentBlock, Piece(4));
    EXPECT_EQ(Piece(4)->sr->sortingOrder, 11);
    EXPECT_EQ(Piece(0)->sr->sortingOrder, 5);
    // The shared side shows no line.
    EXPECT_EQ(Piece(4)->_line[static_cast<int>(DIRECTION::East)], nullptr);
    EXPECT_EQ(Piece(5)->_line[static_cast<int>(DIRECTION::West)], nullptr);
    EXPECT_NE(Piece(4)->_line[static_cast<int>(DIRECTION::South)], nullptr);
}

TEST_F(BoardLinks, SwappedNeighboursDoNotLink) {
    BuildBoard();
    Resume(3, {1, 0, 5, 2, 7, 6, 3, 8, 4});
    RunUntilReady();
    for (BlockCtrl* p : board->_block) {
        EXPECT_FALSE(p->isLinked);
        EXPECT_EQ(p->linkParentBlock, p);
    }
}

TEST_F(BoardLinks, FixedCornerPieceShowsGreenLinesOnItsInnerSides) {
    BuildBoard();
    Resume(3, {0, 2, 1, 4, 3, 6, 5, 8, 7});
    RunUntilReady();
    BlockCtrl* p = Piece(0);
    EXPECT_TRUE(p->isFixed);
    EXPECT_EQ(p->_line[static_cast<int>(DIRECTION::West)], nullptr);
    EXPECT_EQ(p->_line[static_cast<int>(DIRECTION::South)], nullptr);
    for (DIRECTION d : {DIRECTION::East, DIRECTION::North}) {
        LineCtrl* l = p->_line[static_cast<int>(d)];
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->lineRenderer->colorGradient.Evaluate(0.5f), (engine::Color{0, 1, 0, 1}));
        EXPECT_EQ(l->lineRenderer->sortingOrder, 13);
    }
    // An unfixed piece's lines are white at 12; a piece in the middle has all four.
    BlockCtrl* mid = board->GetSlotByLocation(1, 1)->block;
    for (LineCtrl* l : mid->_line) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->lineRenderer->colorGradient.Evaluate(0.5f), engine::Color::White());
        EXPECT_EQ(l->lineRenderer->sortingOrder, 12);
    }
    // The fix at the reveal plays the fix sound once, the flash and the glow.
    EXPECT_EQ(Count("block_correct"), 1);
}

TEST_F(BoardLinks, NorthLineStartsAtTheUpperLeftCornerAndSpansTheWidth) {
    BuildBoard();
    Resume(4, {3, 13, 15, 10, 12, 7, 14, 11, 1, 4, 5, 6, 0, 9, 2, 8});
    RunUntilReady();
    BlockCtrl* p = Piece(0);  // in cell (3, 0), all sides apart from edges drawn
    LineCtrl* north = p->_line[static_cast<int>(DIRECTION::North)];
    ASSERT_NE(north, nullptr);
    const float w = board->width / 100, hgt = board->height / 100;
    EXPECT_NEAR(north->transform().localPosition.x, -w / 2, 1e-5);
    EXPECT_NEAR(north->transform().localPosition.y, hgt / 2, 1e-5);
    const float sx = board->blockParent->transform.localScale.x;
    EXPECT_NEAR(north->secondPoint.x, w * sx, 1e-5);
    // In world units the line runs exactly along the piece's upper side.
    const engine::Vec3 a = north->lineRenderer->GetPosition(0), b = north->lineRenderer->GetPosition(1);
    const engine::Vec3 corner = p->transform().TransformPoint({-w / 2, hgt / 2, 0});
    EXPECT_NEAR(a.x, corner.x, 1e-4);
    EXPECT_NEAR(a.y, corner.y, 1e-4);
    EXPECT_NEAR(b.x - a.x, w * sx, 1e-4);
}

TEST_F(BoardLinks, ProgressCountsLinkedPiecesNotFixedOnes) {
    BuildBoard();
    Resume(3, {0, 2, 1, 6, 7, 8, 3, 5, 4});
    RunUntilReady();
    EXPECT_TRUE(Piece(0)->isFixed);
    EXPECT_FALSE(Piece(0)->isLinked);
    EXPECT_NEAR(board->ingStageInfo->progress, 1.0f / 3.0f, 1e-6);
}

TEST_F(BoardLinks, LonePieceJoiningAGroupOfThreeBlinksAllFourOnce) {
    BuildBoard();
    const std::vector<int> cells{15, 3, 4, 13, 8, 9, 10, 1, 11, 7, 5, 0, 6, 12, 2, 14};
    Resume(4, cells);
    RunUntilReady();
    Frames(60);
    sounds.clear();
    ASSERT_EQ(Piece(5)->linkParentBlock, Piece(4));
    // Piece 7 from cell (1,0) to cell (3,2), beside the group.
    DragCell(1, 0, 3, 2);
    EXPECT_EQ(board->MoveCount(), 1);
    EXPECT_EQ(Piece(7)->linkParentBlock, Piece(4));
    auto alpha = Watch(40);
    for (int k : {4, 5, 6, 7}) EXPECT_EQ(Dips(alpha[static_cast<size_t>(k)]), 2) << "piece " << k;
    EXPECT_EQ(Dips(alpha[8]), 0) << "the displaced lone piece does not blink";
    EXPECT_EQ(Count("block_plus"), 1);
    EXPECT_EQ(Count("block_correct"), 0);
    // The blink lasts 0.4 s: 0.1 down, 0.1 pause... all back to opaque afterwards.
    for (int k : {4, 5, 6, 7}) EXPECT_FLOAT_EQ(board->_block[static_cast<size_t>(k)]->sr->color.a, 1);
}

TEST_F(BoardLinks, FixingTwoAndGrowingAGroupPlaysOnlyTheFixSound) {
    BuildBoard();
    // Pieces 0 and 1 lie linked one cell right of home; piece 5 sits in cell (0,0), piece 8 in (2,1).
    Resume(3, {1, 2, 3, 7, 6, 0, 4, 8, 5});
    RunUntilReady();
    Frames(60);
    sounds.clear();
    DragCell(1, 0, 0, 0);
    EXPECT_TRUE(Piece(0)->isFixed);
    EXPECT_TRUE(Piece(1)->isFixed);
    EXPECT_EQ(CellOf(5), 2) << "the displaced piece steps back to the cell the group left";
    EXPECT_EQ(Piece(8)->linkParentBlock, Piece(5));
    auto alpha = Watch(40);
    EXPECT_EQ(Dips(alpha[5]), 2);
    EXPECT_EQ(Dips(alpha[8]), 2);
    EXPECT_EQ(Count("block_correct"), 1);
    EXPECT_EQ(Count("block_plus"), 0);
    // The sound plays at the end of the drop's frame, after both animations asked for it.
    ASSERT_EQ(Count("block_correct"), 1);
}

TEST_F(BoardLinks, GroupFormedAtTheRevealBlinksOnItsFirstMoveOnly) {
    BuildBoard();
    Resume(4, {6, 3, 13, 11, 7, 8, 9, 12, 0, 10, 2, 14, 5, 1, 15, 4});
    RunUntilReady();
    Frames(60);
    ASSERT_EQ(Piece(6)->linkParentBlock, Piece(5));
    sounds.clear();
    DragCell(0, 2, 1, 2);  // the group one cell right
    auto alpha = Watch(40);
    EXPECT_EQ(Dips(alpha[5]), 2) << "childCount was still 1 from the reveal";
    EXPECT_EQ(Count("block_plus"), 1);
    sounds.clear();
    DragCell(1, 2, 0, 2);  // and back, unchanged
    alpha = Watch(40);
    EXPECT_EQ(Dips(alpha[5]), 0);
    EXPECT_EQ(Dips(alpha[6]), 0);
    EXPECT_EQ(Count("block_plus"), 0);
    EXPECT_EQ(board->MoveCount(), 2);
}

TEST_F(BoardLinks, FixFlashesHalfAtOnceThenReturnsOverSevenTenths) {
    BuildBoard();
    Resume(3, {0, 2, 1, 4, 3, 6, 5, 8, 7});
    ASSERT_TRUE(h->RunUntil([&] { return board->isReady; }));
    // CheckLink ran in the frame the board became ready: the flash is at half at once.
    EXPECT_FLOAT_EQ(Piece(0)->sr->color.a, 0.5f);
    ASSERT_TRUE(Piece(0)->glowRect->gameObject()->ActiveSelf());
    h->Seconds(0.1 + 0.7 + 0.05);
    EXPECT_FLOAT_EQ(Piece(0)->sr->color.a, 1.0f);
    EXPECT_GT(Piece(0)->glowRect->transform().localScale.x, 2.9f);
    h->Seconds(0.2);
    EXPECT_FALSE(Piece(0)->glowRect->gameObject()->ActiveSelf()) << "the glow is gone after 1 s";
}

TEST_F(BoardLinks, LastMoveCompletesThePictureAndClears) {
    BuildBoard();
    // Solved apart from pieces 7 and 8 exchanged.
    Resume(3, {0, 1, 2, 3, 4, 5, 6, 8, 7});
    RunUntilReady();
    EXPECT_FALSE(board->isClear);
    DragCell(1, 2, 2, 2);
    EXPECT_TRUE(board->isClear);
    for (BlockCtrl* p : board->_block) EXPECT_EQ(p->linkParentBlock, Piece(0));
    EXPECT_FLOAT_EQ(board->ingStageInfo->progress, 1.0f);
    EXPECT_FALSE(touch->IsTouchAllow());
}

TEST_F(BoardLinks, GroupLosingAPieceToDisplacementDoesNotBlink) {
    BuildBoard();
    Resume(4, {3, 13, 15, 10, 12, 7, 14, 11, 1, 4, 5, 6, 0, 9, 2, 8});
    RunUntilReady();
    Frames(60);
    ASSERT_EQ(Piece(11)->linkParentBlock, Piece(9));
    sounds.clear();
    DragCell(3, 1, 2, 1);  // a lone piece onto the group's east end
    EXPECT_EQ(CellOf(11), 7) << "the group's end piece is displaced";
    EXPECT_EQ(Piece(10)->linkParentBlock, Piece(9));
    EXPECT_FALSE(Piece(11)->isLinked);
    auto alpha = Watch(40);
    for (int k : {9, 10, 11, 5}) EXPECT_EQ(Dips(alpha[static_cast<size_t>(k)]), 0) << "piece " << k;
    EXPECT_EQ(Count("block_plus"), 0);
    EXPECT_EQ(Piece(9)->childCount, 1) << "only groups a drop touched are asked";
}

TEST_F(BoardLinks, EveryPieceLinkedInTwoGroupsStaysUnfinished) {
    BuildBoard();
    // The bottom row of the picture lies on top, the two rows above it below: each piece touches a true
    // neighbour, yet the board holds a group of 3 and a group of 6.
    Resume(3, {6, 7, 8, 0, 1, 2, 3, 4, 5});
    RunUntilReady();
    for (BlockCtrl* p : board->_block) ASSERT_TRUE(p->isLinked);
    ASSERT_EQ(Piece(1)->linkParentBlock, Piece(0));
    ASSERT_EQ(Piece(4)->linkParentBlock, Piece(3));
    EXPECT_FALSE(board->isClear);
    std::shared_ptr<IngStageInfo> rec = data->ingData._list[0];
    EXPECT_LT(rec->progress, 1.0f);
    EXPECT_FLOAT_EQ(rec->progress, 0.99f);
    // Leaving for the main scene sorts the list: the puzzle is still there.
    data->SortIngData();
    ASSERT_EQ(data->ingData._list.Count(), 1u);
    EXPECT_EQ(data->ingData._list[0], rec);
}
