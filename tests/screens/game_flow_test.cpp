// A stage and a rank game played through the game scene with synthetic fingers only.
#include "GameSceneFixture.h"

#include "data/Common.h"
#include "data/LocalFormat.h"
#include "engine/ui/Image.h"
#include "screens/PictureGridAdapter.h"
#include "screens/PictureItemCtrl.h"
#include "screens/UiFactory.h"
#include "services/FakeGameService.h"
#include "services/PlatformMgr.h"
#include "services/Services.h"
#include "ui/ConfirmPopupCtrl.h"

namespace {

using gametest::GameSceneFixture;

// Every path returns a string: None leaves the switch with a break and shares the last return with
// any value the switch doesn't list.
const char* GradeName(Grade g) {
    switch (g) {
        case Grade::Gold: return "GOLD";
        case Grade::Silver: return "SILVER";
        case Grade::Bronze: return "BRONZE";
        case Grade::None: break;
    }
    return "NONE";
}

// The slot of the next-picture list that shows picture num, when it is in view.
PictureItemCtrl* ListedPicture(GameMgr* game, int num) {
    for (const auto& cell : game->nextPictureGridAdapter->Cells()) {
        // A cell with a negative itemIndex or a hidden root is skipped before its pictures are
        // read, so a number left in an unused cell can't count as a match.
        if (cell->itemIndex < 0 || !cell->root->ActiveInHierarchy()) continue;
        std::vector<PictureItemCtrl*> items;
        // A cell can hold several pictures, so all of its PictureItemCtrl children are gathered
        // and compared by number.
        cell->root->GetComponentsInChildren<PictureItemCtrl>(items);
        for (PictureItemCtrl* p : items)
            if (p->PictureNum() == num) return p;
    }
    return nullptr;
}

TEST_F(GameSceneFixture, StageFromSizeSelectorToScoreBoardThenNextPictureInPlace) {
    Build({1080, 1920}, [](DataMgr& d) { d.currentStageNum = 12; });
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameUISeq, 1);
    EXPECT_EQ(TextOf(game->titleText), Common::GetLocalText("selectDifficult"));
    EXPECT_FALSE(game->touchBlockPanel->ActiveSelf()) << "a new stage lets the player choose at once";
    EXPECT_EQ(board->blockCount, 9) << "the stored size (none yet) selects 3 x 3";
    EXPECT_FALSE(game->_countBtn[0]->interactable) << "the selected size is the one button not interactable";

    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    EXPECT_EQ(game->gameUISeq, 2);
    EXPECT_EQ(TextOf(game->titleText), "Puzzle #0012");
    // The default of -1 tells a key that was never written from a stored index of 0, which is the
    // 3 x 3 button.
    EXPECT_EQ(engine::Prefs::GetInt("countBtnIdx", -1), 0);
    RunUntilPlayable();

    // The number of drags only serves the failure message; isClear decides whether the solving
    // worked.
    const int drags = Solve();
    ASSERT_TRUE(board->isClear) << "not solved after " << drags << " drags";
    const int moves = board->MoveCount();
    // The expected grade comes from the moves really made on the 9 blocks, so the test holds
    // however many moves Solve() takes.
    const Grade grade = Common::GetGrade(moves, 9);
    EXPECT_EQ(TextOf(game->scoreText),
              std::to_string(moves) + " / " + std::to_string(Common::GetGradeLimitMoveCount(grade, 9)));
    EXPECT_EQ(TextOf(game->gradeText), GradeName(grade));

    // One second after the clear the score board leaves and the next pictures come in.
    h->Seconds(1.1);
    EXPECT_EQ(game->gameUISeq, 3);
    // The first 1.1 s gets past the one-second hold and starts phase 3; this second wait lets the
    // slide end, so the positions below are final.
    h->Seconds(1.1);
    EXPECT_TRUE(game->nextStageSelector->ActiveInHierarchy());
    EXPECT_NEAR(game->nextStageSelector->rect->OffsetMin().x, 0, 0.01);
    // The score board's right edge lies one full canvas width to the left, which puts the whole
    // board just outside the screen.
    EXPECT_NEAR(game->scoreBoard->rect->OffsetMax().x, -game->CanvasWidth(), 0.01);

    // The record: the clear with its moves and size, and the unfinished record at progress 1.
    EXPECT_TRUE(data->IsClearStage(12));
    // Stage numbers start at 1 and the array at 0, so stage 12 has its record at index 11.
    const StageInfo& s = data->_stageData[11];
    EXPECT_EQ(s.moveCount, moves);
    EXPECT_EQ(s.blockCount, 9);
    EXPECT_EQ(s.grade, grade);
    EXPECT_EQ(data->ClearCount(), 1);
    bool found = false;
    // The list may hold null entries, hence the test of rec before its number is read.
    for (const auto& rec : data->ingData._list)
        if (rec && rec->imageNum == 12) {
            found = true;
            EXPECT_FLOAT_EQ(rec->progress, 1.0f);
        }
    EXPECT_TRUE(found) << "the solved puzzle keeps its unfinished record at progress 1";

    // The list holds uncleared pictures only; picture 1 leads it. A tap starts it in the same scene.
    EXPECT_EQ(game->nextPictureGridAdapter->ItemCount(), 499);
    PictureItemCtrl* first = ListedPicture(game, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ListedPicture(game, 12), nullptr);
    // The pointer is kept from before the tap because a reload would build another GameMgr; the
    // same address afterwards, with stage 1 and phase 1, shows a restart in place.
    GameMgr* before = GameMgr::instance;
    h->Tap(h->ScreenPointOf(first->gameObject()));
    h->Frames(2);
    EXPECT_EQ(GameMgr::instance, before) << "the scene was not reloaded";
    EXPECT_EQ(data->currentStageNum, 1);
    EXPECT_EQ(game->gameUISeq, 1);
    EXPECT_EQ(board->stageNum, 1);
    EXPECT_TRUE(game->pieceSelector->ActiveSelf());
    EXPECT_FALSE(game->nextStageSelector->ActiveSelf());
    EXPECT_EQ(TextOf(game->titleText), Common::GetLocalText("selectDifficult"));
}

// Adds a signed-in fake game service with one rival at 100000 points, so the player's rank can be
// foretold. The service and the extra manager are set in SetUp, before the test body calls
// Build().
class RankFlowTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        fake = std::make_shared<FakeGameService>();
        fake->signedIn = true;
        fake->board.Post("rival", "Rival", 100000, 1);
        Services::SetGame(fake);
        extraManagers = [](engine::Object& o) { o.AddComponent<PlatformMgr>(); };
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        // Services is reached through static calls and outlives the test, so the fake set in SetUp
        // must be dropped here or the next test would start with it.
        Services::Reset();
    }
    std::shared_ptr<FakeGameService> fake;
};

TEST_F(RankFlowTest, RankGameToItsResultWithScoreTriesAndOwnRow) {
    Build({1080, 1920}, [](DataMgr& d) { d.currentGameMode = GameMode::Rank; });
    // A rank game skips the size selector: the scene opens directly in phase 4, where a stage
    // opens in phase 1.
    EXPECT_EQ(game->gameUISeq, 4);
    EXPECT_EQ(TextOf(game->titleText), Common::GetLocalText("rankGame"));
    EXPECT_TRUE(game->rankGameInfoBoard->ActiveSelf());
    EXPECT_FALSE(game->againBtn->gameObject()->ActiveSelf());
    RunUntilPlayable();
    // Solve boards until the clock runs low, then let it run out.
    int boards = 0;
    // The loop ends at three solved boards or with 30 s or less on the clock, whichever comes
    // first. A round that leaves the board unsolved isn't counted, but it still uses up time.
    while (board->RemainRankGameTime() > 30 && boards < 3) {
        Solve(200);
        if (board->isClear) ++boards;
        // After a clear, touches come back with the next board. The clock is tested too, because
        // once it has run out the wait would otherwise go on to its limit.
        h->RunUntil([this] { return touch->IsTouchAllow() || board->RemainRankGameTime() <= 0; }, 400);
    }
    EXPECT_GE(boards, 1);
    // The wait has to outlast whatever time the loop left on the clock, so its limit is a generous
    // 60 * 200 = 12000.
    ASSERT_TRUE(h->RunUntil([this] { return game->gameUISeq == 5; }, 60 * 200)) << "the rank game never ended";
    h->Seconds(1.1);
    const int score = board->RankScore();
    EXPECT_GT(score, 0);
    EXPECT_EQ(data->RankTryCount(), 1);
    EXPECT_TRUE(game->myRankItemCtrl->gameObject()->ActiveSelf());
    EXPECT_NEAR(game->myRankItemCtrl->rect()->anchoredPosition.x, 0, 0.01) << "the row slid in";
    EXPECT_EQ(TextOf(game->myRankItemCtrl->pointText), LocalFormat::Number(score));
    // Rank 2 follows from the single rival and holds only while the score stays below 100000.
    EXPECT_EQ(TextOf(game->myRankItemCtrl->rankText), "2") << "behind the rival's 100000";
    EXPECT_TRUE(game->boastBtn->gameObject()->ActiveSelf());
    EXPECT_TRUE(game->againBtn->gameObject()->ActiveSelf());
    EXPECT_FALSE(game->showHintBtn->gameObject()->ActiveSelf());

    // Boast shares the result; again restarts at once, without a question.
    ASSERT_TRUE(h->TapObject("boastBtn"));
    // This has to be an ASSERT, since the next line reads requests[0] and an empty list would make
    // that access invalid.
    ASSERT_EQ(share->requests.size(), 1u);
    EXPECT_NE(share->requests[0].text.find(LocalFormat::Number(score)), std::string::npos) << share->requests[0].text;
    ASSERT_TRUE(h->TapObject("againBtn"));
    EXPECT_EQ(game->gameUISeq, 4);
    EXPECT_FALSE(game->ConfirmPopup()->gameObject()->ActiveSelf());
}

}  // namespace
