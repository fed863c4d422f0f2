// Laying out and dealing a board: the cut, the screen fitting, the grid lines, the deal and a resumed puzzle.
#include <set>

#include "BoardFixture.h"
#include "rules/Deal.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "puzzle/LineCtrl.h"
#include "puzzle/SnowParticleCtrl.h"

using namespace boardtest;

class BoardSetup : public BoardFixture {};

TEST_F(BoardSetup, ThreeByThreeOfA1024PictureCutsAt341_333) {
    BuildBoard();
    board->Init(9);
    EXPECT_EQ(board->divCount, 3);
    EXPECT_EQ(board->width, 341.333f);
    EXPECT_EQ(board->height, 341.333f);
    // The sprite is read below, so a missing one has to end the test here.
    ASSERT_TRUE(board->previewSr->sprite);
    // The preview and the frame cover 1023.999 pixels, not the full 1024.
    EXPECT_FLOAT_EQ(board->previewSr->sprite->region.width, 1023.999f);
    EXPECT_FLOAT_EQ(board->previewSr->sprite->region.height, 1023.999f);
    // The expected value is written as a subtraction because floats near 1024 are too coarse: 1024
    // - 1023.999f gives about 0.000977, which would not match a literal 0.001.
    EXPECT_FLOAT_EQ(board->previewSr->sprite->region.y, 1024 - 1023.999f) << "rows count from the bottom";
    // This is the number of screen pixels for each picture pixel, and it also converts the
    // container's local units to world units.
    const float s = board->screenRatio * board->adjustX;
    EXPECT_FLOAT_EQ(rig.frame->rect->sizeDelta.x, 20 + 1023.999f * s);
    // The frame's centre is half the board's height above the lower edge, and that edge lies at
    // -329 pixels, or -3.29 world units.
    EXPECT_FLOAT_EQ(rig.frame->rect->anchoredPosition.y, 1023.999f * s * 0.5f - 329.0f);
    EXPECT_EQ(board->previewSr->sortingOrder, 4);
    EXPECT_EQ(board->blockShape, BlockShape::Squre);
}

TEST_F(BoardSetup, FullHdScreenSpansTheWidthAboveTheLowerEdge) {
    BuildBoard({1080, 1920});
    // The snow object has to exist before Init, which places and scales it while fitting the
    // screen.
    engine::Object* snow = engine::Object::Create("Particle System_snow");
    snow->AddComponent<SnowParticleCtrl>();
    board->Init(16);
    EXPECT_FLOAT_EQ(game->aspectDiffRatio, 1);
    EXPECT_FLOAT_EQ(board->adjustX, 1);
    EXPECT_FLOAT_EQ(board->adjustY, 1);
    EXPECT_FLOAT_EQ(board->screenRatio, 1080.0f / 1024.0f);
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 9.6f);
    // World x from -5.4 to 5.4 is the screen's width at 100 pixels a unit.
    const engine::Vec3 lowerLeft = board->blockParent->transform.Position();
    EXPECT_NEAR(lowerLeft.x, -5.4f, 1e-4);
    EXPECT_FLOAT_EQ(lowerLeft.y, -3.29f);
    // Four cells of 256 pixels are 10.24 local units. The parent's scale of 1.0547 makes them 10.8
    // world units, exactly the screen's width.
    const engine::Vec3 upperRight = board->blockParent->transform.TransformPoint({board->width * 4 / 100, 0, 0});
    EXPECT_NEAR(upperRight.x, 5.4f, 1e-4);
    // Slots, lines and the preview share the pieces' origin, so the same local position means the
    // same point under each parent.
    for (engine::Object* o : {board->slotParent, board->lineParent, board->previewSr->gameObject()})
        EXPECT_EQ(o->transform.Position(), lowerLeft);
    EXPECT_NEAR(snow->transform.Position().y, 9.6f * 1.1041666f, 1e-5);
    EXPECT_FLOAT_EQ(snow->transform.localScale.x, 1);
}

TEST_F(BoardSetup, WideScreenShrinksTheBoardTallScreenKeepsIt) {
    struct Case { engine::Vec2 screen; float adjustX; };
    for (Case c : {Case{{1440, 1920}, 0.75f}, Case{{1080, 2400}, 1.0f}}) {
        BuildBoard(c.screen);
        board->Init(9);
        EXPECT_FLOAT_EQ(board->adjustX, c.adjustX);
        // The board's width on screen, as a share of the screen width.
        const engine::Vec2 left = rig.camera->WorldToScreenPoint(board->blockParent->transform.Position());
        const engine::Vec2 right = rig.camera->WorldToScreenPoint(
            board->blockParent->transform.TransformPoint({board->width * 3 / 100, 0, 0}));
        // On the 1440-pixel screen the board covers about 1080 pixels. Measuring through the
        // camera checks the container's scale and the camera's size together.
        EXPECT_NEAR((right.x - left.x) / c.screen.x, c.adjustX * 1023.999f / 1024, 1e-4);
        EXPECT_NEAR((right.x + left.x) / 2, c.screen.x / 2, 0.05) << "centred";
    }
}

TEST_F(BoardSetup, GridLinesSlideHomeAndComeBackFromThePool) {
    BuildBoard();
    board->Init(9);
    // Three cells a side leave two inner borders in each direction.
    ASSERT_EQ(board->_line_vertical.size(), 2u);
    ASSERT_EQ(board->_line_horizontal.size(), 2u);
    LineCtrl* v1 = board->_line_vertical[0];
    LineCtrl* h1 = board->_line_horizontal[0];
    LineCtrl* v2 = board->_line_vertical[1];
    // The lines hang under a scaled parent, so their local offsets are multiplied by s before
    // being compared with world distances.
    const float s = board->screenRatio * board->adjustX;
    EXPECT_FLOAT_EQ(v1->transform().localPosition.y * s, 19.2f) << "one screen height above";
    EXPECT_FLOAT_EQ(v2->transform().localPosition.y * s, -19.2f) << "the next from below";
    EXPECT_FLOAT_EQ(h1->transform().localPosition.x * s, 10.8f);
    EXPECT_NEAR(v1->secondPoint.y, s * board->height * 3 / 100, 1e-5);
    // Vertical line 1 waits 0.1 s, then slides for 0.5 s.
    Frames(5);
    EXPECT_FLOAT_EQ(v1->transform().localPosition.y * s, 19.2f);
    // The last of the four lines waits 0.19 s and so is home after about 0.69 s. By now all of
    // them are at rest.
    h->Seconds(0.75);
    EXPECT_NEAR(v1->transform().localPosition.y, 0, 1e-4);
    EXPECT_NEAR(h1->transform().localPosition.x, 0, 1e-4);
    EXPECT_NEAR(v1->lineRenderer->GetPosition(1).y - v1->lineRenderer->GetPosition(0).y, s * board->height * 3 / 100,
                1e-4);

    // The pointers are kept because the next Init refills both lists, and object identity is the
    // only proof of reuse.
    std::set<LineCtrl*> first(board->_line_vertical.begin(), board->_line_vertical.end());
    first.insert(board->_line_horizontal.begin(), board->_line_horizontal.end());
    board->Init(16);
    ASSERT_EQ(board->_line_vertical.size() + board->_line_horizontal.size(), 6u);
    int reused = 0;
    for (auto* list : {&board->_line_vertical, &board->_line_horizontal})
        for (LineCtrl* l : *list) reused += first.count(l) ? 1 : 0;
    // A 4x4 board needs six lines, so the four parked ones are used again and two new ones are
    // made.
    EXPECT_EQ(reused, 4);
    // The first four lines made for 4x4 are the parked ones (vertical 1, horizontal 1, vertical 2, horizontal 2).
    EXPECT_TRUE(first.count(board->_line_vertical[0]) && first.count(board->_line_horizontal[0]) &&
                first.count(board->_line_vertical[1]) && first.count(board->_line_horizontal[1]));
    int lines = 0;
    for (engine::Object* o : game->_objPool) lines += o->name == "Line";
    // The pool lists lines in use as well as parked ones, so six means that no more were ever
    // created.
    EXPECT_EQ(lines, 6);
    // Init only lays out the board. Slots and pieces come with SetBlocks.
    EXPECT_TRUE(board->_slot.empty());
    EXPECT_TRUE(board->_block.empty());
}

TEST_F(BoardSetup, DealFollowsItsSeedAndMakesEveryPieceOnce) {
    BuildBoard();
    for (int n : {3, 4, 5}) {
        for (uint64_t seed = 1; seed <= 15; ++seed) {
            board->Init(n * n);
            // The engine is seeded between Init and SetBlocks, so random draws made during Init
            // cannot shift the deal.
            engine::Random::InitState(seed);
            board->SetBlocks();
            const uint64_t dealt = board->dealSeed;
            // The board keeps the seed it dealt from, and that seed alone has to reproduce the
            // same cells.
            const auto expected = board::DealFromSeed(n * n, dealt);
            for (int i = 0; i < n * n; ++i) EXPECT_EQ(CellOf(i), expected.assign[static_cast<size_t>(i)]);
            EXPECT_LE(dealt, rules::kMaxRankSeed);
            // The reveal is allowed to finish before the next Init takes the pieces back.
            RunUntilReady();
            board->Init(n * n);
            engine::Random::InitState(seed);
            board->SetBlocks();
            EXPECT_EQ(board->dealSeed, dealt) << "the engine's seed decides the deal's seed";
            EXPECT_TRUE(BoardConsistent());
            RunUntilReady();
        }
    }
    // Bigger boards after smaller ones took pieces back from the pool: 25 pieces were ever made.
    int pieces = 0;
    // Searching backwards from position 0 can only match at the start, so this counts the names
    // that begin with the prefix.
    for (engine::Object* o : game->_objPool) pieces += o->name.rfind("block_", 0) == 0;
    // The loops deal 90 boards with 1500 pieces between them, yet the 25 of the largest board are
    // enough.
    EXPECT_EQ(pieces, 25);
}

TEST_F(BoardSetup, DealtFourByFourIsRevealedPieceByPiece) {
    BuildBoard();
    board->Init(16);
    board->SetBlocks();
    for (BlockCtrl* p : board->_block) EXPECT_EQ(p->sr->color.a, 0) << "invisible until the reveal";
    // Touch stays locked while the pieces are still invisible, so none can be dragged before the
    // reveal is over.
    EXPECT_FALSE(touch->IsTouchAllow());
    RunUntilReady();
    for (BlockCtrl* p : board->_block) EXPECT_FLOAT_EQ(p->sr->color.a, 1);
    EXPECT_FALSE(board->previewSr->gameObject()->ActiveSelf());
    EXPECT_TRUE(BoardConsistent());
    ASSERT_TRUE(board->ingStageInfo);
    EXPECT_EQ(board->ingStageInfo->imageNum, 7);
    EXPECT_EQ(data->ingData._list.Count(), 1u);
}

TEST_F(BoardSetup, ResumedPuzzleTakesItsSavedCellsAndMoves) {
    BuildBoard();
    // Entry i is the cell of piece i, counted row by row from the bottom. Pieces 9, 10 and 11 lie
    // in cells 4, 5 and 6, side by side in their true order.
    const std::vector<int> cells{3, 13, 15, 10, 12, 7, 14, 11, 1, 4, 5, 6, 0, 9, 2, 8};
    auto rec = std::make_shared<IngStageInfo>();
    rec->imageNum = 7;
    rec->moveCount = 7;
    IngBlockList list;
    // Each entry holds the home column and row, then the current column and row: piece 5 has home
    // (1, 1) and lies in cell 7, which is (3, 1).
    for (int i = 0; i < 16; ++i) list.Add(std::make_shared<IngBlockInfo>(i % 4, i / 4, cells[i] % 4, cells[i] / 4));
    rec->_block = list;
    data->ingData._list.Add(rec);
    // The game to resume is a copy while the list holds the original, which lets the test tell
    // which of the two the board goes on updating.
    data->ingGame = std::make_shared<IngStageInfo>(*rec);
    board->Init(16);
    // The score board shows the saved count before any move.
    EXPECT_EQ(game->scoreText->text, "7 / 13");
    EXPECT_EQ(board->MoveCount(), 7);
    board->SetBlocks();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CellOf(i), cells[static_cast<size_t>(i)]);
    EXPECT_EQ(board->ingStageInfo, rec) << "the stored record is the one kept up to date";
    EXPECT_EQ(data->ingData._list.Count(), 1u);
    RunUntilReady();
    // A group of three lay together in the saved puzzle.
    EXPECT_EQ(Piece(10)->linkParentBlock, Piece(9));
    EXPECT_EQ(Piece(11)->linkParentBlock, Piece(9));
    // Only the group of three is linked, so progress is 3 / 16 = 0.1875.
    EXPECT_NEAR(rec->progress, 3.0f / 16, 1e-6);
}

TEST_F(BoardSetup, DamagedResumeRecordIsDealtAfreshWithAnError) {
    BuildBoard();
    // The counters are cleared so that only errors logged by this resume are counted.
    engine::Log::ResetCounts();
    auto rec = std::make_shared<IngStageInfo>();
    rec->imageNum = 7;
    IngBlockList list;
    // Nine pieces on one cell cannot form a board, so the saved cells have to be dropped as a
    // whole and a new deal made.
    for (int i = 0; i < 9; ++i) list.Add(std::make_shared<IngBlockInfo>(i % 3, i / 3, 0, 0));  // all on one cell
    rec->_block = list;
    data->ingGame = rec;
    board->Init(9);
    board->SetBlocks();
    // Exactly one error is expected for the whole record, not one for each bad piece.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 1);
    EXPECT_TRUE(BoardConsistent());
}

TEST_F(BoardSetup, RecordListKeepsAtMostThreePuzzles) {
    BuildBoard();
    // The list is filled to its limit with other pictures, so the record for picture 9 has no
    // entry to reuse and no free place.
    for (int num : {1, 2, 3}) {
        auto r = std::make_shared<IngStageInfo>();
        r->imageNum = num;
        data->ingData._list.Add(r);
    }
    data->currentStageNum = 9;
    board->Init(9);
    board->SetBlocks();
    ASSERT_EQ(data->ingData._list.Count(), 3u);
    EXPECT_EQ(data->ingData._list[0]->imageNum, 1);
    EXPECT_EQ(data->ingData._list[1]->imageNum, 2);
    // The new record takes the place of the last one, and the first two keep their positions.
    EXPECT_EQ(data->ingData._list[2]->imageNum, 9) << "the last record made room";
    EXPECT_EQ(data->ingData._list[2]->progress, 0);
}

TEST_F(BoardSetup, RankBoardIgnoresTheSizeAndHasNoGridLines) {
    BuildBoard();
    // The mode is set before Init, which picks the piece count and decides about grid lines by it.
    data->currentGameMode = GameMode::Rank;
    // 25 differs from the expected 9 on purpose, so the check shows that the argument is ignored.
    board->Init(25);
    EXPECT_EQ(board->blockCount, 9) << "the rank game's own size sequence starts with 9";
    EXPECT_TRUE(board->_line_vertical.empty());
    EXPECT_TRUE(board->_line_horizontal.empty());
    EXPECT_GE(board->stageNum, 1);
    board->SetBlocks();
    EXPECT_EQ(board->ingStageInfo, nullptr) << "rank boards keep no unfinished record";
    // The list is checked as well as the pointer, since a record could be stored without the board
    // holding on to it.
    EXPECT_EQ(data->ingData._list.Count(), 0u);
}
