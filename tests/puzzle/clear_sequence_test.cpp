// The reveal after a deal, the clear of a stage with its record and review prompt, and the hint.
#include "BoardFixture.h"

#include "engine/platform/Browser.h"
#include "engine/ui/Button.h"
#include "data/Common.h"
#include "data/LocalTable.h"
#include "puzzle/LineCtrl.h"
#include "engine/render/LineRenderer.h"
#include "ui/ConfirmPopupCtrl.h"

namespace {

using boardtest::BoardFixture;

// Addresses handed to the browser, in order. It is a global because the handler is a plain
// function and cannot reach the fixture. SetUp empties it for each test.
std::vector<std::string> g_opened;
bool RecordUrl(const std::string& url) {
    g_opened.push_back(url);
    return true;
}

// Runs a board from a nearly solved layout through the clear sequence with a real confirmation
// popup attached. A test calls ResumeNearlySolved, then either SolveAndFinish or its own drag when
// it must look at the state before the score screen. Answer closes a prompt, which has to happen
// before the next stage is played.
class ClearTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        g_opened.clear();
        engine::Browser::SetHandler(&RecordUrl);
        Common::SetMarketUrl("https://store.example/brindle");
        LocalTable::Shared().Clear();
        // The prompt takes its words from the shared string table, so the rows it needs are put
        // there by hand. The test that reads the popup's text compares it with this English
        // column.
        for (auto [key, text] : {std::pair{"reviewPlz", "Do you like the game? Please leave a review."},
                                 std::pair{"yes", "Yes"}, std::pair{"no", "No"}}) {
            LocalTextInfo row;
            row.key = key;
            row.eng = text;
            LocalTable::Shared()._localTxt.Add(row);
        }
        BuildBoard();
        data->InitUserData();
        data->SetStageData();
        BuildConfirmPopup();
    }
    // The browser handler, the store address and the string table are shared by the whole process.
    // Without this they would carry over into the next test.
    void TearDown() override {
        engine::Browser::SetHandler(nullptr);
        Common::SetMarketUrl("");
        LocalTable::Shared().Clear();
        BoardFixture::TearDown();
    }

    // A confirmation popup with its two buttons, inactive until shown.
    void BuildConfirmPopup() {
        engine::BuildScope scope;
        game->touchBlockPanel = engine::Object::CreateUI("touchBlockPanel");
        engine::Object* obj = engine::Object::CreateUI("ConfirmPopup");
        popup = obj->AddComponent<ConfirmPopupCtrl>();
        popup->confirmBtn = engine::Object::CreateUI("confirmBtn", obj)->AddComponent<engine::Button>();
        popup->cancelBtn = engine::Object::CreateUI("cancelBtn", obj)->AddComponent<engine::Button>();
        popup->text = engine::Object::CreateUI("text", obj)->AddComponent<engine::Text>();
        // The popup must start inactive, since PopupShown reads the object's own active flag and
        // the board refuses touches while a confirmation is open.
        obj->SetActive(false);
        game->confirmPopupCtrl = popup;
    }
    // True until the closing slide has finished, because the object is switched off only at its
    // end. That is why tests let frames pass after a button click.
    bool PopupShown() const { return popup->gameObject()->ActiveSelf(); }

    // Stage num resumed with every piece home but two (cells 0 and 1 exchanged), so one drag solves it.
    void ResumeNearlySolved(int num, int divCount) {
        data->currentStageNum = num;
        std::vector<int> cells(static_cast<size_t>(divCount * divCount));
        for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
        // For three columns this gives 1, 0, 2, 3 up to 8. Seven pieces are at home and fixed. The
        // exchange is its own inverse, so the list reads the same by piece and by cell.
        std::swap(cells[0], cells[1]);
        auto rec = std::make_shared<IngStageInfo>();
        rec->imageNum = num;
        IngBlockList list;
        for (int i = 0; i < divCount * divCount; ++i)
            list.Add(std::make_shared<IngBlockInfo>(i % divCount, i / divCount, cells[static_cast<size_t>(i)] % divCount,
                                                    cells[static_cast<size_t>(i)] / divCount));
        rec->_block = list;
        // The record has to be in place before Init and SetBlocks, as it is the only carrier of
        // the layout. It is dropped once the board is laid out.
        data->ingGame = rec;
        board->Init(divCount * divCount);
        board->SetBlocks();
        data->ingGame.reset();
        RunUntilReady();
    }
    // Solves the board left by ResumeNearlySolved and lets the clear sequence run out.
    void SolveAndFinish() {
        // Cell 1 holds piece 0. Dropping it on cell 0 pushes piece 1 to cell 1, and both are home
        // with this single move.
        DragCell(1, 0, 0, 0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(board->isClear);
        // Seventy frames are about 1.17 s at sixty frames a second, a little more than the one
        // second between the clear and the score screen.
        Frames(70);
    }
    void ClearStage(int num) {
        ResumeNearlySolved(num, 3);
        SolveAndFinish();
    }
    // Declines or accepts the prompt on screen.
    void Answer(bool yes) {
        // Needs a prompt on screen. Checking first keeps a missing prompt from looking like one
        // that was answered.
        ASSERT_TRUE(PopupShown());
        (yes ? popup->confirmBtn : popup->cancelBtn)->Click();
        Frames(40);  // the popup slides out
        ASSERT_FALSE(PopupShown());
    }

    ConfirmPopupCtrl* popup = nullptr;
};

TEST_F(ClearTest, RevealOfTwentyFivePiecesTakesOneAndAnEighthSeconds) {
    const double start = engine::Time::time();
    board->Init(25);
    board->SetBlocks();
    EXPECT_FALSE(touch->IsTouchAllow());
    // The limit of 600 frames is ten seconds, far above the expected time, so a reveal that never
    // ends fails here and does not hang.
    ASSERT_TRUE(h->RunUntil([&] { return touch->IsTouchAllow(); }, 600));
    const double took = engine::Time::time() - start;
    // 25 x 0.025 + 0.4 + 0.1 = 1.125 s, then the frame that sees the end.
    EXPECT_GE(took, 1.125 - 1e-6);
    // Two frames of slack at 60 a second make the upper bound about 1.158 s. The small term
    // absorbs rounding in the summed frame times.
    EXPECT_LE(took, 1.125 + 2.0 / 60.0 + 1e-6);
    EXPECT_FALSE(board->previewSr->gameObject()->ActiveSelf());
    for (LineCtrl* l : board->_line_vertical) EXPECT_FALSE(l->gameObject()->ActiveSelf());
    for (LineCtrl* l : board->_line_horizontal) EXPECT_FALSE(l->gameObject()->ActiveSelf());
    EXPECT_EQ(Count("bland_1s"), 1);
}

TEST_F(ClearTest, RankRevealShowsEveryBorderAndTakesOneSecondMore) {
    data->currentGameMode = GameMode::Rank;
    board->rankGamePuzzleCountIdx = 7;  // the 25-piece board of the sequence
    // No rank clock is started in this test, so the remaining time is set by hand. Without time
    // left the board would not allow touches, and the wait below ends on exactly that.
    board->remainRankGameTime = 120;
    const double start = engine::Time::time();
    // The 9 is ignored in the rank game. Index 7 of the size sequence decides, hence the check for
    // 25 pieces.
    board->Init(9);
    ASSERT_EQ(board->blockCount, 25);
    board->SetBlocks();
    for (BlockCtrl* b : board->_block)
        for (LineCtrl* l : b->_line) ASSERT_NE(l, nullptr) << "every side has its line before the pieces come";
    ASSERT_TRUE(h->RunUntil([&] { return touch->IsTouchAllow(); }, 600));
    const double took = engine::Time::time() - start;
    // The 1.125 s of a normal 25-piece reveal plus the extra second.
    EXPECT_GE(took, 2.125 - 1e-6);
    EXPECT_LE(took, 2.125 + 2.0 / 60.0 + 1e-6);
    EXPECT_TRUE(board->IsRoutineRunning(board->clearTimerRoutine)) << "the reveal starts the clear timer";
}

TEST_F(ClearTest, PiecesFadeInOneAfterAnotherAQuarterTenthApart) {
    board->Init(9);
    board->SetBlocks();
    // -1 marks a piece not seen yet, so only the first frame with a visible alpha is stored for
    // each.
    std::vector<double> firstSeen(9, -1);
    const double start = engine::Time::time();
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        for (size_t i = 0; i < 9; ++i)
            if (firstSeen[i] < 0 && board->_block[i]->sr->color.a > 0) firstSeen[i] = engine::Time::time() - start;
    }
    // For the last piece, i = 8, the window runs from 0.2 s to about 0.233 s. The two frames
    // allowed are less than the time two pieces span, so a reveal that showed all pieces together
    // would fail.
    for (size_t i = 0; i < 9; ++i) {
        // Piece i starts at i x 0.025 s and is drawn from the next frame's tween step on.
        EXPECT_GE(firstSeen[i], 0.025 * static_cast<double>(i) - 1e-6) << i;
        EXPECT_LE(firstSeen[i], 0.025 * static_cast<double>(i) + 2.0 / 60.0 + 1e-6) << i;
        if (i > 0) {
            EXPECT_GE(firstSeen[i], firstSeen[i - 1]);
        }
    }
    EXPECT_NEAR(board->_block[0]->sr->color.a, 1, 1e-3) << "0.5 s fade is over";
}

TEST_F(ClearTest, CountersAtTheTopOfTheirRangeStayThereInsteadOfWrapping) {
    // A saved move count and clear count at the largest int: the clearing drag and the clear add one each.
    data->ClearCount(std::numeric_limits<int>::max());
    ResumeNearlySolved(12, 3);
    // Set after the resume and just before the drag, so the one counted move is the step that
    // would overflow. Adding one to the largest int is undefined in C++, so the count has to be
    // held before the addition.
    board->SetMoveCount(std::numeric_limits<int>::max());
    DragCell(1, 0, 0, 0);
    ASSERT_TRUE(board->isClear);
    EXPECT_EQ(board->MoveCount(), std::numeric_limits<int>::max());
    // Stage numbers start at 1 and the list at 0, so stage 12 is entry 11.
    const StageInfo& stage = data->_stageData[11];
    EXPECT_EQ(stage.moveCount, std::numeric_limits<int>::max());
    // Far past the bronze limit of 18 moves for 9 pieces: no grade, never gold.
    EXPECT_EQ(stage.grade, Grade::None);
    EXPECT_EQ(data->ClearCount(), std::numeric_limits<int>::max());
}

TEST_F(ClearTest, ClearRecordsTheStageAndShowsTheScoreAfterASecond) {
    ResumeNearlySolved(12, 3);
    // Six moves plus the solving drag make the seven expected in the record, which still earns
    // gold for nine pieces.
    board->SetMoveCount(6);
    DragCell(1, 0, 0, 0);
    ASSERT_TRUE(board->isClear);
    EXPECT_EQ(Count("clear_0"), 1);
    // The panel blocks the interface from the clear until the score screen. Everything checked
    // from here to the wait is already stored while it is up, so the record does not depend on the
    // screen being reached.
    EXPECT_TRUE(game->touchBlockPanel->ActiveSelf());
    EXPECT_EQ(data->currentMenu, Menu::Ing);
    EXPECT_EQ(data->completeListNormalizedPosition, 0);
    const StageInfo& stage = data->_stageData[11];
    EXPECT_TRUE(stage.isComplete);
    EXPECT_EQ(stage.moveCount, 7);
    EXPECT_EQ(stage.blockCount, 9);
    EXPECT_EQ(stage.grade, Grade::Gold);
    EXPECT_EQ(data->ClearCount(), 1);
    EXPECT_FALSE(touch->IsTouchAllow());
    // 62 frames are just over one second.
    Frames(62);
    EXPECT_FALSE(game->touchBlockPanel->ActiveSelf());
    EXPECT_FALSE(PopupShown()) << "no prompt at the first clear";
}

TEST_F(ClearTest, ReviewPromptAtTheThirdTenthAndThirtiethFirstClearsOnly) {
    std::vector<int> promptedAt;
    // Each round uses a new stage number, 101 to 131, so each is a first clear and the loop
    // counter equals the clear count. The round after 30 shows that the prompt does not stay on.
    for (int clears = 1; clears <= 31; ++clears) {
        ClearStage(100 + clears);
        if (PopupShown()) {
            promptedAt.push_back(clears);
            EXPECT_EQ(popup->text->text, "Do you like the game? Please leave a review.");
            // The prompt must be closed before the next round, because an open popup refuses the
            // drag that solves the next board.
            Answer(false);
        }
        if (clears == 3 || clears == 10) {
            // Clearing an already cleared stage again is no milestone and asks nothing.
            ClearStage(100 + clears);
            // The clear count still stands at 3 or 10 here. A prompt that looked at the count
            // alone would appear again, so it must also depend on the stage being newly cleared.
            EXPECT_FALSE(PopupShown()) << "after a repeat of stage " << 100 + clears;
        }
    }
    EXPECT_EQ(promptedAt, (std::vector<int>{3, 10, 30}));
    EXPECT_TRUE(g_opened.empty()) << "declining opens nothing";
    // The default is 0, so a key never written and a stored 0 read the same.
    EXPECT_EQ(engine::Prefs::GetInt("isReviewed", 0), 0) << "declining stores nothing";
}

TEST_F(ClearTest, AcceptedReviewOpensTheStoreAndNeverAsksAgain) {
    for (int clears = 1; clears <= 3; ++clears) ClearStage(200 + clears);
    Answer(true);
    // Comparing the whole list also shows that the address was opened only once.
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://store.example/brindle"}));
    EXPECT_EQ(engine::Prefs::GetInt("isReviewed", 0), 1);
    // Runs past the tenth and thirtieth clears, where a player who had declined would be asked
    // again.
    for (int clears = 4; clears <= 31; ++clears) {
        ClearStage(200 + clears);
        ASSERT_FALSE(PopupShown()) << clears;
    }
}

TEST_F(ClearTest, ReviewPromptWaitsForTheConfirmationOnScreen) {
    // Two clears bring the count to one below the first milestone. The third is played by hand, so
    // that a popup can be opened between the clear and the score screen.
    for (int clears = 1; clears <= 2; ++clears) ClearStage(300 + clears);
    ResumeNearlySolved(303, 3);
    DragCell(1, 0, 0, 0);
    ASSERT_TRUE(board->isClear);
    // Another question comes up before the score screen does.
    popup->Show("another question", "ok", "", nullptr);
    // Long enough for the score screen to come up and the prompt to fall due while the other
    // question is still open.
    Frames(70);
    EXPECT_EQ(popup->text->text, "another question") << "the prompt does not replace what is on screen";
    popup->cancelBtn->Click();
    Frames(40);
    // The prompt is held back, not lost: once the first question has slid out, it must appear
    // within two seconds.
    ASSERT_TRUE(h->RunUntil([&] { return PopupShown(); }, 120)) << "the prompt follows once the popup is free";
    EXPECT_NE(popup->text->text, "another question");
}

// Draw orders of the existing border lines: {unfixed pieces, fixed pieces}, each -1 when mixed or none.
std::pair<int, int> LineOrders(const BlockMgr* board) {
    int orders[2] = {0, 0};
    for (BlockCtrl* b : board->_block)
        for (LineCtrl* l : b->_line) {
            if (!l) continue;
            int& o = orders[b->isFixed ? 1 : 0];
            // The first border of a kind sets the value. A later one with a different order turns
            // it into -1, and from then on it stays -1 whatever follows.
            if (o == 0) o = l->lineRenderer->sortingOrder;
            else if (o != l->lineRenderer->sortingOrder) o = -1;
        }
    return {orders[0], orders[1]};
}

TEST_F(ClearTest, HintCostsOneMoveAndShowsTheBordersOverThePicture) {
    // Five earlier drops kept in the saved puzzle, a hint, and the drop that solves it: seven moves.
    data->currentStageNum = 20;
    ResumeNearlySolved(20, 3);
    board->SetMoveCount(5);
    // Two pieces are out of place and seven are fixed, so both kinds have borders to compare: 12
    // for unfixed pieces and 13 for fixed ones.
    ASSERT_EQ(LineOrders(board), std::make_pair(12, 13));

    board->ShowHint();
    // The cost is charged at the start of the hint: 5 + 1 = 6.
    EXPECT_EQ(board->MoveCount(), 6);
    EXPECT_EQ(Count("block_hint"), 1);
    EXPECT_TRUE(board->previewSr->gameObject()->ActiveSelf());
    // The picture at 14 would cover borders at 12 and 13, so both kinds go up by three for the
    // length of the hint. Fixed borders keep their place one above the others.
    EXPECT_EQ(board->previewSr->sortingOrder, 14);
    EXPECT_EQ(LineOrders(board), std::make_pair(15, 16));
    EXPECT_FALSE(touch->IsTouchAllow());
    board->ShowHint();
    EXPECT_EQ(board->MoveCount(), 6) << "a second hint cannot start during the first";

    h->Seconds(1.0);
    EXPECT_NEAR(board->previewSr->color.a, 1, 1e-3);
    // Now 2.5 s after the start. The picture is almost gone but the hint is still running, and
    // touches stay refused until its object is switched off.
    h->Seconds(1.5);
    EXPECT_LT(board->previewSr->color.a, 0.1f) << "fading out";
    EXPECT_TRUE(board->previewSr->gameObject()->ActiveSelf());
    EXPECT_FALSE(touch->IsTouchAllow());
    ASSERT_TRUE(h->RunUntil([&] { return touch->IsTouchAllow(); }, 60));
    EXPECT_FALSE(board->previewSr->gameObject()->ActiveSelf());
    // The orders must return to their old values, or borders would stay above a held piece, which
    // is drawn at 14.
    EXPECT_EQ(LineOrders(board), std::make_pair(12, 13));
    EXPECT_FALSE(game->touchBlockPanel->ActiveSelf());

    DragCell(1, 0, 0, 0);
    ASSERT_TRUE(board->isClear);
    // 5 kept moves, 1 for the hint and 1 for the drag give 7, stored for stage 20 at entry 19.
    EXPECT_EQ(data->_stageData[19].moveCount, 7);
    EXPECT_EQ(data->_stageData[19].grade, Grade::Gold);
}

TEST_F(ClearTest, HintWhileTouchesAreRefusedCostsNothing) {
    board->Init(9);
    board->SetBlocks();  // the reveal runs
    board->ShowHint();
    // Both the move and the sound have to be withheld. A refused hint that still charged a move
    // could cost the player a grade.
    EXPECT_EQ(board->MoveCount(), 0);
    EXPECT_EQ(Count("block_hint"), 0);
    RunUntilReady();
    // The reveal is over now, so the open popup is the only thing left that can refuse the hint.
    popup->Show("a question", "yes", "no", nullptr);
    board->ShowHint();
    EXPECT_EQ(board->MoveCount(), 0) << "a popup on screen refuses the hint";
}

}  // namespace
