// The game scene's corners: canvas matching by screen shape, locked sizes, the delayed unlock, the stored size,
// a large resumed puzzle, the score text and grade, the small share button, again, the log overlay, the warning.
#include "data/LocalFormat.h"
#include "GameSceneFixture.h"

#include "data/Common.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "screens/PieceSelectorCtrl.h"
#include "screens/UiFactory.h"
#include "ui/ConfirmPopupCtrl.h"

namespace {

using gametest::GameSceneFixture;

// match is expected of every scaler in _canvasScaler, match2 of every one in _canvasScaler2, and
// order is the sorting order of rescaleCanvas.
struct ShapeCase {
    engine::Vec2 screen;
    float match, match2;
    int order;
};

class ScreenShapeTest : public GameSceneFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScreenShapeTest, ScalersAndCanvasOrderFollowTheShape) {
    const ShapeCase c = GetParam();
    Build(c.screen);
    // The ratio is 9:16 divided by the screen's own width to height. 1080 x 1920 gives 1, 1080 x
    // 2340 gives about 1.22, and 960 x 1280 gives 0.5625 / 0.75 = 0.75.
    EXPECT_FLOAT_EQ(game->aspectDiffRatio, 0.5625f / (c.screen.x / c.screen.y));
    for (auto* s : game->_canvasScaler) EXPECT_FLOAT_EQ(s->matchWidthOrHeight, c.match);
    for (auto* s : game->_canvasScaler2) EXPECT_FLOAT_EQ(s->matchWidthOrHeight, c.match2);
    EXPECT_EQ(game->rescaleCanvas->sortingOrder, c.order);
}

// Ratios of 1 and above share one set of expected values; the wider screen, below 1, swaps the two
// match values and raises the canvas order.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         ::testing::Values(ShapeCase{{1080, 1920}, 0, 1, 49},  // exactly 9:16 counts as tall
                                           ShapeCase{{1080, 2340}, 0, 1, 49},
                                           ShapeCase{{960, 1280}, 1, 0, 51}));

class NotchTest : public GameSceneFixture, public ::testing::WithParamInterface<engine::Rect> {
protected:
    // The safe area is kept by Device, not by the fixture. Left set, it would shape the layout of
    // the tests that run after this one.
    void TearDown() override {
        engine::Device::ClearSafeArea();
        GameSceneFixture::TearDown();
    }
};

TEST_P(NotchTest, BoardAndPanelsFitInsideTheSafeArea) {
    const engine::Rect safe = GetParam();
    // Set before Build, so the scene is laid out within the inset from its start.
    engine::Device::SetSafeArea(safe);
    Build({1080, 1920});
    h->Frames(2);
    // Checks all four edges with half a pixel of slack. The text says which object left the area,
    // since one lambda serves the whole list.
    auto inside = [&](engine::Rect r, const std::string& what) {
        EXPECT_GE(r.x, safe.x - 0.5f) << what;
        EXPECT_GE(r.y, safe.y - 0.5f) << what;
        EXPECT_LE(r.xMax(), safe.xMax() + 0.5f) << what;
        EXPECT_LE(r.yMax(), safe.yMax() + 0.5f) << what;
    };
    for (const char* name : {"titleText", "puzzleStartBtn", "backBtn", "countBtn0", "countBtn7", "pictureFrame"})
        inside(engine::UiLayout::ScreenRect(h->Find(name)), name);
    // The board's corner cells, and the title above the board.
    const engine::Vec2 low = CellScreen(0), high = CellScreen(board->blockCount - 1);
    // Cell 0 is the lower left corner and the last cell the upper right, so the differences are
    // positive and the box spans the board's cells.
    inside({low.x, low.y, high.x - low.x, high.y - low.y}, "board");
    EXPECT_GT(engine::UiLayout::ScreenRect(game->titleText->gameObject()).y, high.y);
    const engine::Rect frame = engine::UiLayout::ScreenRect(h->Find("pictureFrame"));
    // The frame must reach past the board on the left and at the top, so a frame left at a fixed
    // place while the board moved is noticed.
    EXPECT_LT(frame.x, low.x);
    EXPECT_GT(frame.yMax(), high.y) << "the frame follows the board";
    // And the screen still plays: Start deals, the board takes a drag.
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    RunUntilPlayable();
    // Phase 2 is play: Start leads to it from the size selector, and phase 3 follows once the
    // puzzle is solved.
    EXPECT_EQ(game->gameUISeq, 2);
    for (const char* name : {"againBtn", "showHintBtn", "settingBtn", "exitBtn", "helpBtn"})
        inside(engine::UiLayout::ScreenRect(h->Find(name)), name);
    // One drag must count as exactly one move, which shows that touch positions still map to the
    // right cells under the inset.
    h->Drag(CellScreen(0), CellScreen(8), 4);
    RunUntilPlayable();
    EXPECT_EQ(board->MoveCount(), 1);
}

// A 60- and a 160-pixel notch at the top, and one at the top and bottom of a 9:19.5 screen's middle.
INSTANTIATE_TEST_SUITE_P(Insets, NotchTest,
                         ::testing::Values(engine::Rect{0, 0, 1080, 1860}, engine::Rect{0, 0, 1080, 1760},
                                           engine::Rect{40, 100, 1000, 1700}));

TEST_F(GameSceneFixture, LockedSizePulsesTheLargestOpenSizeAndChangesNothing) {
    Build();
    // Nine pieces is the 3 x 3 size of button 0. It is the only open size here, so it is also the
    // largest one, and button 1 still shows its lock.
    ASSERT_EQ(board->blockCount, 9);
    engine::Object* open = game->_countBtn[0]->gameObject();
    EXPECT_TRUE(game->_countBtn[1]->gameObject()->GetComponent<PieceSelectorCtrl>()->lockIcon->ActiveSelf());
    // The parent's children include the button itself, so the topmost place is neighbours - 1. The
    // original place is kept to check that the button returns to it.
    const int neighbours = static_cast<int>(open->Parent()->Children().size());
    const int place = open->SiblingIndex();
    h->Tap(h->ScreenPointOf(game->_countBtn[1]->gameObject()));
    EXPECT_EQ(board->blockCount, 9) << "a locked size lays out nothing";
    EXPECT_EQ(open->SiblingIndex(), neighbours - 1) << "the grown button is drawn over its neighbours";
    // Three pulses of 0.25 s: the scale peaks at 1.5 each time and ends at 1.
    int peaks = 0;
    // wasUp makes the loop count rises only. A pulse that stays above 1.45 for several frames is
    // one peak, not several.
    bool wasUp = false;
    // Fifty frames at 60 a second are about 0.83 s, just past the 0.75 s of the three pulses, so
    // the animation is over when the loop ends.
    for (int f = 0; f < 50; ++f) {
        h->Frames(1);
        const float s = open->transform.localScale.x;
        if (s > 1.45f && !wasUp) ++peaks;
        wasUp = s > 1.45f;
        EXPECT_LE(s, 1.5001f);
    }
    EXPECT_EQ(peaks, 3);
    EXPECT_FLOAT_EQ(open->transform.localScale.x, 1.0f);
    EXPECT_EQ(open->SiblingIndex(), place) << "back in its place in the row";
    EXPECT_FALSE(game->isRecommendedBtnActionNow);
}

TEST_F(GameSceneFixture, FirstClearOpensTheNextLockHalfASecondAfterTheSelectorOpens) {
    // Only the clear count is given; the open step is left alone so that the scene's own start has
    // to raise it.
    Build({1080, 1920}, [](DataMgr& d) { d.ClearCount(1); });
    PieceSelectorCtrl* lock = game->_countBtn[1]->gameObject()->GetComponent<PieceSelectorCtrl>();
    EXPECT_EQ(data->OpenPuzzleCountStep(), 1) << "raised at once";
    EXPECT_EQ(board->blockCount, 9) << "the stored size stays selected";
    // The start frame ran; the animation begins 0.5 s after it.
    h->Frames(28);
    EXPECT_FLOAT_EQ(lock->lockIcon->transform.localScale.x, 1.0f) << "still waiting";
    // 28 frames are about 0.47 s, still inside the wait of 0.5 s. These 6 bring the total to about
    // 0.57 s, so the growth must have begun.
    h->Frames(6);
    EXPECT_GT(lock->lockIcon->transform.localScale.x, 1.0f) << "growing";
    EXPECT_TRUE(lock->lockIcon->ActiveSelf());
    // The shake moves the lock by a few canvas units, enough to be seen.
    float shaken = 0;
    // The largest offset is kept over 40 frames, because a single sample could catch the lock as
    // it swings through its centre.
    for (int f = 0; f < 40; ++f) {
        h->Frames(1);
        shaken = std::max(shaken, std::fabs(lock->lockIcon->transform.localPosition.x));
    }
    EXPECT_GT(shaken, 3.0f);
    h->Seconds(0.4);
    EXPECT_FALSE(lock->lockIcon->ActiveSelf());
    // A burst can stop emitting while its particles are still in the air, so either sign is
    // accepted.
    EXPECT_TRUE(lock->particle->isPlaying() || lock->particle->particleCount() > 0);
    // The burst comes out of the unlocked button.
    const engine::Vec2 burst = board->mainCam->WorldToScreenPoint(lock->particle->gameObject()->transform.Position());
    // The particles live in the world and the button on a canvas. The burst's position went
    // through the board's camera so that both can be compared in screen coordinates.
    const engine::Rect button = engine::UiLayout::ScreenRect(game->_countBtn[1]->gameObject());
    EXPECT_TRUE(button.Contains(burst)) << burst.x << ", " << burst.y;
    // One clear opens one step only, so the next size keeps its lock.
    EXPECT_TRUE(game->_countBtn[2]->gameObject()->GetComponent<PieceSelectorCtrl>()->lockIcon->ActiveSelf());
    h->Tap(h->ScreenPointOf(game->_countBtn[1]->gameObject()));
    EXPECT_EQ(board->blockCount, 16) << "the new step is bound";
}

// stored is the button index in the preferences. clears serves as both the clear count and the
// open step, and expectPieces is the resulting board size.
struct StoredCase {
    int stored, clears, expectPieces;
};
class StoredSizeTest : public GameSceneFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSizeTest, StoredSizeIsPreselectedAndClampedToTheOpenStep) {
    const StoredCase c = GetParam();
    Build({1080, 1920}, [c](DataMgr& d) {
        // The preference is written in the setup callback, so it is there before the scene chooses
        // its size.
        engine::Prefs::SetInt("countBtnIdx", c.stored);
        d.ClearCount(c.clears);
        d.OpenPuzzleCountStep(c.clears);
    });
    // The index is held between 0 and the open step, and the board then has (index + 3) squared
    // pieces. Stored 5 with step 1 becomes 1, which is 4 x 4 = 16; stored -4 becomes 0, which is
    // 9.
    EXPECT_EQ(board->blockCount, c.expectPieces);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoredSizeTest,
                         ::testing::Values(StoredCase{0, 0, 9}, StoredCase{2, 3, 25}, StoredCase{5, 1, 16},
                                           StoredCase{-4, 2, 9}, StoredCase{7, 20, 100}));

TEST_F(GameSceneFixture, StartingAStageStoresTheSizeForTheNextNewStage) {
    Build({1080, 1920}, [](DataMgr& d) {
        d.ClearCount(2);
        d.OpenPuzzleCountStep(2);
    });
    h->Tap(h->ScreenPointOf(game->_countBtn[2]->gameObject()));
    EXPECT_EQ(board->blockCount, 25);
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    // The button's index is stored, not the side or the piece count: 25 pieces is index 2. The
    // default of -1 would show that nothing was written.
    EXPECT_EQ(engine::Prefs::GetInt("countBtnIdx", -1), 2);
}

TEST_F(GameSceneFixture, ResumedPuzzleOfThirtySixPiecesSkipsTheSelector) {
    Build({1080, 1920}, [](DataMgr& d) {
        d.currentStageNum = 40;
        auto rec = std::make_shared<IngStageInfo>();
        rec->imageNum = 40;
        rec->moveCount = 5;
        IngBlockList list;
        for (int i = 0; i < 36; ++i) {
            // Piece 0 lies in cell 1, piece 5 moves up to the start of the next row in cell 6, and
            // piece 35 wraps round to cell 0. No piece is at home, so the puzzle cannot count as
            // solved.
            const int cell = (i + 1) % 36;  // every piece one cell along
            // The first pair of numbers is the piece's home column and row, the second pair the
            // slot it lies in now.
            list.Add(std::make_shared<IngBlockInfo>(i % 6, i / 6, cell % 6, cell / 6));
        }
        rec->_block = list;
        d.ingData._list.Add(rec);
        // The resumed game is a separate IngStageInfo made from the record, not the same object as
        // the one in the list.
        d.ingGame = std::make_shared<IngStageInfo>(*rec);
    });
    // Start has not been tapped, so the resumed game alone must bring the scene to the play phase.
    EXPECT_EQ(game->gameUISeq, 2);
    EXPECT_EQ(board->divCount, 6);
    EXPECT_EQ(board->blockCount, 36);
    EXPECT_EQ(board->MoveCount(), 5);
    EXPECT_FALSE(game->pieceSelector->ActiveSelf());
    EXPECT_TRUE(game->touchBlockPanel->ActiveSelf()) << "until the board lets touches in";
    RunUntilPlayable();
    // The stage number is padded to four digits, so 40 reads 0040.
    EXPECT_EQ(TextOf(game->titleText), "Puzzle #0040");
}

TEST_F(GameSceneFixture, ScoreTextAndGradeChangeOnlyWithTheGrade) {
    Build();
    h->Tap(h->ScreenPointOf(game->_countBtn[0]->gameObject()));
    board->Init(16);
    board->SetMoveCount(14);
    // The second number is the move limit of the current grade. 14 and 15 are within silver's 20;
    // 21 passes it, so the grade falls to bronze and the limit becomes 32.
    EXPECT_EQ(TextOf(game->scoreText), "14 / 20");
    EXPECT_EQ(TextOf(game->gradeText), "SILVER");
    EXPECT_EQ(game->gradeIcon->sprite, game->ui_sa->GetSprite("level_select_puzzle_silver"));
    // The marker stands in for the label. It survives the next move only if the grade text is not
    // written again, which comparing with SILVER could not show.
    game->gradeText->text = "marker";
    board->SetMoveCount(15);
    EXPECT_EQ(TextOf(game->scoreText), "15 / 20");
    EXPECT_EQ(TextOf(game->gradeText), "marker") << "same grade: icon and label untouched";
    board->SetMoveCount(21);
    EXPECT_EQ(TextOf(game->scoreText), "21 / 32");
    EXPECT_EQ(TextOf(game->gradeText), "BRONZE");
}

// startX is where the Start button is expected: at 0 when it stands alone, at 222 when it makes
// room for the small share button.
struct ClearedCase {
    bool cleared;
    float startX;
};
class SmallShareTest : public GameSceneFixture, public ::testing::WithParamInterface<ClearedCase> {};

TEST_P(SmallShareTest, SmallShareButtonOnlyForAClearedStage) {
    const ClearedCase c = GetParam();
    Build({1080, 1920}, [c](DataMgr& d) {
        d.currentStageNum = 30;
        if (c.cleared) d.AddClearStage(30, 10, 9);
    });
    EXPECT_EQ(game->sharePictureBtn_small->gameObject()->ActiveSelf(), c.cleared);
    EXPECT_FLOAT_EQ(game->puzzleStartBtn->rect()->anchoredPosition.x, c.startX);
}

INSTANTIATE_TEST_SUITE_P(Stages, SmallShareTest, ::testing::Values(ClearedCase{true, 222}, ClearedCase{false, 0}));

TEST_F(GameSceneFixture, AgainInAStageAsksFirstAndDealsTheSameSizeAgain) {
    Build({1080, 1920}, [](DataMgr& d) { d.currentStageNum = 3; });
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    RunUntilPlayable();
    h->Drag(CellScreen(0), CellScreen(4), 4);
    RunUntilPlayable();
    const int moves = board->MoveCount();
    // At least one move is needed, or the count of 0 after the restart would prove nothing.
    ASSERT_GE(moves, 1);
    ASSERT_TRUE(h->TapObject("againBtn"));
    h->Frames(2);
    ConfirmPopupCtrl* popup = game->ConfirmPopup();
    ASSERT_TRUE(popup->gameObject()->ActiveSelf());
    EXPECT_EQ(popup->text->text, Common::GetLocalText("askAgain"));
    EXPECT_EQ(board->MoveCount(), moves) << "nothing happens before the answer";
    // The popup gets time to open before its button is tapped.
    h->Seconds(0.6);
    h->Tap(h->ScreenPointOf(popup->confirmBtn->gameObject()));
    h->Frames(2);
    EXPECT_EQ(board->MoveCount(), 0);
    EXPECT_EQ(board->blockCount, 9);
    // The phase stays at play, so the restart does not go back through the size selector.
    EXPECT_EQ(game->gameUISeq, 2);
}

TEST_F(GameSceneFixture, AgainOnAResumedPuzzleDealsAfreshWithNoMoves) {
    // A 3 x 3 puzzle left after 5 moves with every piece one cell along from its home.
    const std::vector<int> left = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    Build({1080, 1920}, [&left](DataMgr& d) {
        d.currentStageNum = 12;
        auto rec = std::make_shared<IngStageInfo>();
        rec->imageNum = 12;
        rec->moveCount = 5;
        rec->progress = 0.25f;
        IngBlockList list;
        // Each cell number is split into column and row: left[4] is 5, which gives column 2 and
        // row 1.
        for (int i = 0; i < 9; ++i) list.Add(std::make_shared<IngBlockInfo>(i % 3, i / 3, left[i] % 3, left[i] / 3));
        rec->_block = list;
        d.ingData._list.Add(rec);
        d.ingGame = std::make_shared<IngStageInfo>(*rec);
    });
    RunUntilPlayable();
    ASSERT_EQ(board->MoveCount(), 5);
    // Confirms that the saved position was really on the board. Without this, the later check that
    // it has gone could pass for the wrong reason.
    for (size_t i = 0; i < 9; ++i) ASSERT_EQ(CellOf(board->_block[i]), left[i]);
    ASSERT_TRUE(h->TapObject("againBtn"));
    h->Seconds(0.6);
    h->Tap(h->ScreenPointOf(game->ConfirmPopup()->confirmBtn->gameObject()));
    RunUntilPlayable();
    EXPECT_EQ(board->MoveCount(), 0);
    // rfind with position 0 tests only the beginning of the text, so the move limit after the
    // slash is left open.
    EXPECT_EQ(TextOf(game->scoreText).rfind("0 / ", 0), 0u);
    EXPECT_EQ(data->ingGame, nullptr);
    int same = 0;
    // A fresh deal may put some pieces back in their old cells by chance, so only a match of all
    // nine is refused.
    for (size_t i = 0; i < 9; ++i) same += CellOf(board->_block[i]) == left[i];
    EXPECT_LT(same, 9) << "the resumed position came back";
    // The record stays the puzzle's one record and follows the new deal.
    ASSERT_EQ(data->ingData._list.Count(), 1u);
    EXPECT_EQ(data->ingData._list[0]->moveCount, 0);
    for (size_t i = 0; i < 9; ++i) {
        const IngBlockInfo& e = *(*data->ingData._list[0]->_block)[i];
        // Turns the stored column and row back into a cell number: row 1 and column 2 give 5.
        // Every piece in the record must match the new board.
        EXPECT_EQ(e.slot_y * 3 + e.slot_x, CellOf(board->_block[i]));
    }
}

TEST_F(GameSceneFixture, LogOverlayKeepsTenNewestAndTheFirstErrorStopsTheFrameRate) {
    Build({1080, 1920}, [](DataMgr& d) { d.isTestMode = true; });
    // A little over a second, so the frame-rate read-out has been filled before it is compared.
    h->Seconds(1.1);
    EXPECT_EQ(TextOf(game->debugText), "DEBUG FPS: 60");
    engine::Log::Warning("not shown");
    EXPECT_FALSE(game->isError);
    // Of twelve errors the overlay keeps ten, so 1 and 2 drop out and 3 is the oldest left, at the
    // front of the log.
    for (int i = 1; i <= 12; ++i) engine::Log::Error("boom " + std::to_string(i));
    EXPECT_TRUE(game->isError);
    ASSERT_EQ(game->_log.size(), 10u);
    EXPECT_EQ(game->_log.front(), "logString : boom 3\nstackTrace : \ntype : Error");
    const std::string shown = TextOf(game->debugText);
    EXPECT_EQ(shown.rfind("\n========\nlogString : boom 3", 0), 0u);
    EXPECT_EQ(shown.find("boom 2\n"), std::string::npos);
    // Long enough for the read-out to have been refreshed, so an unchanged text shows that the
    // first error stopped it.
    h->Seconds(2.1);
    EXPECT_EQ(TextOf(game->debugText), shown) << "the read-out stays off";
}

TEST_F(GameSceneFixture, LogOverlayStaysOffOutsideTestBuilds) {
    // Test mode is not switched on here, so an error must leave both the log and the text empty.
    Build();
    engine::Log::Error("boom");
    EXPECT_TRUE(game->_log.empty());
    EXPECT_EQ(TextOf(game->debugText), "");
}

TEST_F(GameSceneFixture, WarningBlinksWithAOneSecondPeriodFromTransparent) {
    Build();
    engine::Image* img = game->warningPanel->GetComponent<engine::Image>();
    // The alpha starts away from 0, so the reading of 0 below must come from switching the panel
    // on.
    img->SetAlpha(0.7f);
    game->warningPanel->SetActive(true);
    EXPECT_FLOAT_EQ(img->color.a, 0.0f);
    // 0.5 s up, 0.5 s down, twice over: sampled at the quarter points of each second (one frame of slack).
    const float expect[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (float e : expect) {
        // 15 frames at 60 a second are a quarter of a second, half of one rise or fall. One frame
        // changes the alpha by about 0.033, so the tolerance of 0.1 covers the slack.
        h->Frames(15);
        EXPECT_NEAR(img->color.a, e, 0.1f) << "at " << engine::Time::time();
    }
    game->SetGameUI(2);
    EXPECT_FALSE(game->warningPanel->ActiveSelf()) << "every phase change hides it";
}

TEST_F(GameSceneFixture, ExitAsksAndBackLeavesForTheMainScene) {
    // A stand-in main scene (the harness starts with an empty registry).
    Build({1080, 1920}, [](DataMgr&) { engine::Scenes::Register("MainScene", [](engine::Scene&) {}); });
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    RunUntilPlayable();
    ASSERT_TRUE(h->TapObject("exitBtn"));
    h->Frames(2);
    EXPECT_EQ(game->ConfirmPopup()->text->text, LocalFormat::LineBreaks(Common::GetLocalText("goToMain")));
    h->Seconds(0.6);
    // The confirm button must accept input by now, or the tap below would not leave the scene.
    EXPECT_TRUE(game->ConfirmPopup()->confirmBtn->IsInteractable());
    h->Tap(h->ScreenPointOf(game->ConfirmPopup()->confirmBtn->gameObject()));
    h->Frames(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), "MainScene");
}

TEST_F(GameSceneFixture, BackKeyOnTheBoardAsksToLeaveAndClosesWhatIsOpenFirst) {
    Build({1080, 1920}, [](DataMgr&) { engine::Scenes::Register("MainScene", [](engine::Scene&) {}); });
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    RunUntilPlayable();
    // The same popup object is used for all the questions below, so its active state tells whether
    // one is open.
    ConfirmPopupCtrl* popup = game->ConfirmPopup();
    // The settings popup is newer than the exit button: the back key closes it and nothing else.
    ASSERT_TRUE(h->TapObject("settingBtn"));
    h->Seconds(0.6);
    h->Back();
    h->Seconds(0.6);
    EXPECT_FALSE(game->settingPopupCtrl->gameObject()->ActiveSelf());
    // A single press must not both close the settings and open the leave question.
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());
    // On the bare board it brings the leave question; pressed again it closes the question and play goes on.
    h->Back();
    h->Frames(2);
    ASSERT_TRUE(popup->gameObject()->ActiveSelf());
    EXPECT_EQ(popup->text->text, LocalFormat::LineBreaks(Common::GetLocalText("goToMain")));
    h->Seconds(0.6);
    // Back on the open question is a refusal: the popup closes and the game scene stays.
    h->Back();
    h->Seconds(0.6);
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());
    EXPECT_EQ(engine::Scenes::ActiveName(), gamescene::kName);
    h->Back();
    h->Seconds(0.6);
    ASSERT_TRUE(popup->gameObject()->ActiveSelf()) << "the exit button stays the back key's after its question";
    h->Tap(h->ScreenPointOf(popup->confirmBtn->gameObject()));
    h->Frames(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), "MainScene");
}

TEST_F(GameSceneFixture, BackKeyPressesEachPhasesWayOut) {
    // The size selector: back leaves at once.
    Build({1080, 1920}, [](DataMgr&) { engine::Scenes::Register("MainScene", [](engine::Scene&) {}); });
    // Start has not been tapped, so the size selector is showing and no question comes before
    // leaving.
    h->Back();
    h->Frames(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), "MainScene");
    // The score screen after a clear: back is the home button.
    Build({1080, 1920}, [](DataMgr&) { engine::Scenes::Register("MainScene", [](engine::Scene&) {}); });
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    RunUntilPlayable();
    Solve();
    ASSERT_TRUE(board->isClear);
    // The solved board does not show the score at once, so the test waits for phase 3 before it
    // goes on.
    ASSERT_TRUE(h->RunUntil([this] { return game->gameUISeq == 3; }, 600));
    // The score screen gets time to settle, so that the back key finds its home button ready.
    h->Seconds(1.2);
    h->Back();
    h->Frames(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), "MainScene");
}

}  // namespace
