// The rank game: board sizes and pictures, the clock and its pause, the combo and the clear bonus, the end of
// the game with its post, a whole game played by synthetic fingers, and its record replayed.
#include "BoardFixture.h"
#include "BoardReference.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "data/Common.h"
#include "data/LocalTable.h"
#include "rules/Pcg32.h"
#include "rules/RankReplay.h"
#include "services/FakeGameService.h"
#include "services/PlatformMgr.h"
#include "services/Services.h"

namespace {

// English groups a number's digits in threes with commas.
std::string EnglishGrouped(int64_t v) {
    std::string s = std::to_string(v);
    // Works from the right so that the positions still to come are not shifted. For 1234567 commas
    // go in at 4 and then at 1, giving 1,234,567. Three digits start at 0 and get none. The value
    // must not be negative, since the sign would be counted as a digit.
    for (int at = static_cast<int>(s.size()) - 3; at > 0; at -= 3) s.insert(static_cast<size_t>(at), ",");
    return s;
}

using boardtest::BoardFixture;

// The bonus for solving a board, written out again from the rules so the test does not read the game's table.
int ExpectedBonus(int clearTime) {
    if (clearTime > 60) return 10;
    if (clearTime <= 10) return 16;
    // Integer division gives steps of ten seconds that end on the full ten: 20 gives 16 - 19 / 10
    // = 15 and 21 gives 16 - 20 / 10 = 14. The cap above stops the fall at 10, where 71 would
    // otherwise give 9.
    return 16 - (clearTime - 1) / 10;
}

// Plays rank games against a fake score service. StartRankGame lays out the first board and starts
// the clock, and Over tells when the game has ended. Tests either set the board's counters
// directly or play with fingers through FirstUnfixed and DragCell, then compare the score, the
// service's reports and the run record.
class RankTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        fake = std::make_shared<FakeGameService>();
        fake->signedIn = true;
        fake->board.Post("rival", "Rival", 100000, 1);
        // Registered before the board and the platform object are built, so that both find the
        // fake from the start.
        Services::SetGame(fake);
        LocalTextInfo row;
        row.key = "currentScore";
        row.eng = "Score {0}";
        LocalTable::Shared().Clear();
        LocalTable::Shared()._localTxt.Add(row);
        pictureW = pictureH = 300;  // small pictures keep the many boards of a game quick to cut
        BuildBoard();
        data->InitUserData();
        data->SetStageData();
        // Set before any Init, which chooses the board size by the game mode.
        data->currentGameMode = GameMode::Rank;
        engine::BuildScope scope;
        platform = engine::Object::Create("PlatformMgr")->AddComponent<PlatformMgr>();
        engine::Object* canvas = engine::Object::CreateUI("RankCanvas");
        game->remainTimeText = engine::Object::CreateUI("remainTimeText", canvas)->AddComponent<engine::Text>();
        game->rankScoreText = engine::Object::CreateUI("rankScoreText", canvas)->AddComponent<engine::Text>();
        game->warningPanel = engine::Object::CreateUI("warningPanel", canvas);
        // The warning and busy panels start inactive, because tests wait for them to become
        // active.
        game->warningPanel->SetActive(false);
        game->progressPanel = engine::Object::CreateUI("progressPanel", canvas);
        game->progressPanel->SetActive(false);
        game->touchBlockPanel = engine::Object::CreateUI("touchBlockPanel", canvas);
        settings = engine::Object::CreateUI("SettingPopup", canvas);
        // The component's type does not matter here: the tests open and close the settings by
        // switching this object on and off.
        game->settingPopupCtrl = settings->AddComponent<engine::Canvas>();
        settings->SetActive(false);
    }
    void TearDown() override {
        BoardFixture::TearDown();
        // The registered service and the string table are shared by the whole process and must not
        // reach the next test.
        Services::Reset();
        LocalTable::Shared().Clear();
    }

    // As the game scene starts a rank game: combo 0, a board from the size sequence, the clock.
    void StartRankGame() {
        board->comboCount = 0;
        // The 25 has no effect, since the size comes from the sequence. The first board of a game
        // has 9 pieces.
        board->Init(25);
        board->SetBlocks();
        board->StartRoutine(board->RankGameTimer());
    }
    // The end of the game is recognised by its sound, so solving a single board must not play it.
    // A test that plays a second game has to clear the sound list first, or this is true from the
    // start.
    bool Over() const { return Count("clear_0") > 0; }
    int Fixed() const {
        int n = 0;
        for (BlockCtrl* b : board->_block) n += b->isFixed ? 1 : 0;
        return n;
    }
    // Goes through the pieces in list order and returns null when all are fixed, so callers ask
    // only while the board takes touches.
    BlockCtrl* FirstUnfixed() const {
        for (BlockCtrl* b : board->_block)
            if (!b->isFixed) return b;
        return nullptr;
    }

    std::shared_ptr<FakeGameService> fake;
    PlatformMgr* platform = nullptr;
    engine::Object* settings = nullptr;
};

TEST_F(RankTest, SizeSequenceComesBackToNineOnTheNinthBoard) {
    std::vector<int> sizes;
    for (int i = 0; i < 9; ++i) {
        // Init alone moves the sequence on, without any board being solved. The eight sizes are
        // used up after eight calls and the ninth starts again at the first.
        board->Init(100);  // the size passed is ignored in the rank game
        sizes.push_back(board->blockCount);
    }
    EXPECT_EQ(sizes, (std::vector<int>{9, 9, 9, 16, 9, 9, 16, 25, 9}));
}

// One picture at a time: when the next board's picture is made, the pieces and the preview of the last board no
// longer hold the last picture (a rank game deals board after board; each picture is megabytes).
TEST_F(RankTest, TheNextPictureIsMadeAfterTheLastOneIsLetGo) {
    // A weak pointer, so the test itself does not keep the picture alive and spoil the result.
    std::weak_ptr<engine::Texture> last;
    std::vector<bool> lastAliveWhenMaking;
    boardpicture::SetSource([&](int num) {
        // Runs at the moment a new picture is asked for. The first call finds the pointer still
        // empty, which counts as expired.
        lastAliveWhenMaking.push_back(!last.expired());
        return boardpicture::Checker(pictureW, pictureH, num);
    });
    for (int i = 0; i < 3; ++i) {
        board->Init(9);
        board->SetBlocks();
        ASSERT_FALSE(board->_block.empty());
        last = board->texture;
    }
    // Three entries also show that each board asks for exactly one picture.
    EXPECT_EQ(lastAliveWhenMaking, (std::vector<bool>{false, false, false}));
}

TEST_F(RankTest, PicturesSolvedInThisVisitDoNotComeAgain) {
    // Marks all pictures but two as solved, so any other number drawn would be a repeat.
    for (int n = 1; n <= DataMgr::kStageCount; ++n)
        if (n != 77 && n != 300) board->_clearRandomStage.push_back(n);
    std::set<int> seen;
    // The draws do not add to the solved list, so the same two stay open throughout. Fifty draws
    // give both plenty of chances to come up.
    for (int i = 0; i < 50; ++i) seen.insert(board->GetRandomStageNum());
    EXPECT_EQ(seen, (std::set<int>{77, 300}));
}

TEST_F(RankTest, WhenEveryPictureIsSolvedTheRoundStartsOverWithoutTheLastOne) {
    // Fills the list as 2, 3 and so on up to 500, then 1, so that picture 1 is the last one
    // solved. This relies on kStageCount being 500.
    for (int n = 1; n <= DataMgr::kStageCount; ++n) board->_clearRandomStage.push_back(n == 500 ? 1 : n + 1);
    // Every picture solved, the last one being picture 1.
    const int next = board->GetRandomStageNum();
    EXPECT_NE(next, 1);
    EXPECT_GE(next, 1);
    EXPECT_LE(next, DataMgr::kStageCount);
    // The list shrinks to the last solved picture. That keeps it from coming twice in a row, and
    // the newly drawn one is not added until its board is solved.
    EXPECT_EQ(board->_clearRandomStage, (std::vector<int>{1}));
}

TEST_F(RankTest, ComboArithmetic) {
    board->SetRankScore(0);
    board->comboCount = 0;
    // A fix adds three times the current combo and then raises the combo by one. At combo 0 it
    // adds nothing.
    board->AddRankScoreForFix();
    EXPECT_EQ(board->RankScore(), 0) << "the first fix of a game scores nothing";
    EXPECT_EQ(board->comboCount, 1);
    EXPECT_TRUE(touch->isFixBlockThisTurn);

    board->SetRankScore(40);
    board->comboCount = 2;
    for (int i = 0; i < 3; ++i) board->AddRankScoreForFix();
    // Starting at combo 2, the three fixes add 3 x 2, 3 x 3 and 3 x 4, which makes 67 in all.
    EXPECT_EQ(board->RankScore(), 40 + 6 + 9 + 12);
    EXPECT_EQ(board->comboCount, 5);
}

TEST_F(RankTest, CountedDropWithoutAFixLowersTheCombo) {
    StartRankGame();
    RunUntilReady();
    board->comboCount = 5;
    // Two lone pieces neither of which belongs in the other's cell.
    BlockCtrl* a = nullptr;
    BlockCtrl* b = nullptr;
    for (BlockCtrl* p : board->_block)
        for (BlockCtrl* q : board->_block) {
            if (a || p == q || p->isLinked || q->isLinked || p->isFixed || q->isFixed) continue;
            // A pair is skipped if the exchange would bring either piece home, because that would
            // be a fix and the combo would rise.
            const bool pHome = p->x == q->slot_x && p->y == q->slot_y;
            const bool qHome = q->x == p->slot_x && q->y == p->slot_y;
            if (!pHome && !qHome) {
                a = p;
                b = q;
            }
        }
    ASSERT_TRUE(a && b);
    const int moves = board->MoveCount();
    // Needed because the reveal makes no link check. Pieces that the deal left at home become
    // fixed with the first drop, whichever piece was dragged.
    const int fixedBefore = Fixed();
    DragCell(a->slot_x, a->slot_y, b->slot_x, b->slot_y);
    ASSERT_EQ(board->MoveCount(), moves + 1);
    // With no new fix, the counted move takes the combo from 5 to 4. If pieces at home were fixed
    // by the same drop, each raised it, so it must be above 5.
    if (Fixed() == fixedBefore) EXPECT_EQ(board->comboCount, 4);
    else EXPECT_GT(board->comboCount, 5) << "pieces the deal left at home were fixed by this first drop";
}

TEST_F(RankTest, ClearBonusTableEdges) {
    struct Case {
        int seconds, bonus;
    } cases[] = {{0, 16}, {10, 16}, {11, 15}, {20, 15}, {21, 14}, {30, 14}, {31, 13},
                 {40, 13}, {41, 12}, {50, 12}, {51, 11}, {60, 11}, {61, 10}, {600, 10}};
    for (const auto& c : cases) {
        // The score goes back to 100 for each row, so the bonuses do not add up and a wrong row
        // shows on its own.
        board->SetRankScore(100);
        board->clearTime = c.seconds;
        board->AddRankScoreForClear();
        EXPECT_EQ(board->RankScore(), 100 + c.bonus) << c.seconds << " s";
    }
}

TEST_F(RankTest, ClockShowsTwoMinutesAndWarnsAtTenSeconds) {
    StartRankGame();
    // No frame has run since the start, so the clock must write its first text as soon as its
    // routine is started.
    EXPECT_EQ(game->remainTimeText->text, "02:00");
    EXPECT_EQ(board->RemainRankGameTime(), 120);
    Frames(59);
    EXPECT_EQ(game->remainTimeText->text, "01:59") << "a second takes sixty frames";
    // The limit is the whole 120 seconds in frames. Both the text and the number are then read in
    // the frame in which the warning came up.
    ASSERT_TRUE(h->RunUntil([&] { return game->warningPanel->ActiveSelf(); }, 120 * 60));
    EXPECT_EQ(game->remainTimeText->text, "00:10");
    EXPECT_EQ(board->RemainRankGameTime(), 10);
}

TEST_F(RankTest, SettingsOpenForFiveSecondsStopsBothClocks) {
    StartRankGame();
    RunUntilReady();
    // Lets both clocks count for a while, so the freeze is tested in the middle of a game and not
    // at its start values.
    h->Seconds(3.0);
    const float remain = board->RemainRankGameTime();
    const int clear = board->clearTime;
    settings->SetActive(true);
    Frames(300);
    // Compared exactly although it is a float: the clock goes down in whole seconds, which a float
    // holds without rounding.
    EXPECT_EQ(board->RemainRankGameTime(), remain);
    EXPECT_EQ(board->clearTime, clear);
    settings->SetActive(false);
    Frames(120);
    // Two seconds after closing, both clocks have moved by two and not by seven: the time spent in
    // the settings is not made up afterwards.
    EXPECT_EQ(board->RemainRankGameTime(), remain - 2);
    EXPECT_EQ(board->clearTime, clear + 2);
}

TEST_F(RankTest, GroupHeldWhenTimeRunsOutIsDroppedAndItsFixesCount) {
    StartRankGame();
    RunUntilReady();
    // Run the clock down to its last second, then hold a lone piece over its home.
    ASSERT_TRUE(h->RunUntil([&] { return board->RemainRankGameTime() <= 1; }, 130 * 60));
    BlockCtrl* p = nullptr;
    // Keeps the last lone piece found. A single piece can be held over its home without other
    // members of a group landing on fixed cells.
    for (BlockCtrl* b : board->_block)
        if (!b->isFixed && !b->isLinked) p = b;
    ASSERT_NE(p, nullptr);
    h->Press(CellScreen(p->slot_x, p->slot_y));
    h->MoveTo(CellScreen(p->x, p->y));
    // A combo of 2 makes a fix worth 6 points. With the combo at 0 the late fix would add nothing
    // and could not be seen in the score.
    board->comboCount = 2;
    const int scoreBefore = board->RankScore();
    const int combo = board->comboCount;
    ASSERT_TRUE(h->RunUntil([&] { return board->RemainRankGameTime() <= 0; }, 120));
    EXPECT_TRUE(p->isFixed) << "the group was placed when the clock reached zero";
    EXPECT_EQ(p->slot_x, p->x);
    EXPECT_EQ(p->slot_y, p->y);
    // At least and not exactly, because this is the first drop of the game and pieces the deal
    // left at home are fixed along with it, adding more.
    EXPECT_GE(board->RankScore(), scoreBefore + 3 * combo) << "the late fix scored with the combo it found";
    // The finger comes up only after the board has dropped the piece by itself. This late release
    // must not place it again or change the score.
    h->Release(CellScreen(p->x, p->y));
    ASSERT_TRUE(h->RunUntil([&] { return Over(); }, 120));
    // Exactly one report, checked before its value is read.
    ASSERT_EQ(fake->reported.size(), 1u);
    EXPECT_EQ(fake->reported[0], board->RankScore()) << "the post carries the late fixes";
}

TEST_F(RankTest, PostWaitsForTheServiceWithTheBusyPanel) {
    // The fake now keeps its answers back until RunPending, which gives the test a stretch in
    // which the post is on its way.
    fake->holdCompletions = true;
    StartRankGame();
    // 125 seconds of frames cover the 120 of the clock with some to spare.
    ASSERT_TRUE(h->RunUntil([&] { return game->progressPanel->ActiveSelf(); }, 125 * 60));
    // The try is counted when the clock runs out, before the service has answered.
    EXPECT_EQ(data->RankTryCount(), 1);
    EXPECT_EQ(game->remainTimeText->text, "00:00");
    EXPECT_FALSE(touch->IsTouchAllow());
    Frames(30);
    EXPECT_FALSE(Over());
    fake->RunPending();
    // No frame passes in between: the end of the game follows directly from the service's answer.
    EXPECT_TRUE(Over());
    EXPECT_FALSE(game->progressPanel->ActiveSelf());
    EXPECT_TRUE(platform->isNeedRankInfo);
    // Back at the start of the size sequence, so the next game begins with a 9-piece board again.
    EXPECT_EQ(board->rankGamePuzzleCountIdx, 0);
    Frames(120);
    for (BlockCtrl* b : board->_block) EXPECT_NEAR(b->sr->color.a, 0.5f, 1e-3) << "the board dims";
}

TEST_F(RankTest, ATryCountAtTheTopOfItsRangeStaysThere) {
    // RankTryCount sets with an argument and reads without one. The end of the game would add one
    // more try, which no longer fits in an int.
    data->RankTryCount(std::numeric_limits<int>::max());
    StartRankGame();
    ASSERT_TRUE(h->RunUntil([&] { return board->RemainRankGameTime() <= 0; }, 125 * 60));
    EXPECT_EQ(data->RankTryCount(), std::numeric_limits<int>::max());
}

TEST_F(RankTest, NotSignedInTheResultFollowsAtOnce) {
    fake->signedIn = false;
    StartRankGame();
    ASSERT_TRUE(h->RunUntil([&] { return board->RemainRankGameTime() <= 0; }, 125 * 60));
    EXPECT_TRUE(Over()) << "both callbacks came in the frame the clock stopped";
    EXPECT_FALSE(game->progressPanel->ActiveSelf());
    // Without a sign-in the score is not sent at all, and so there is nothing to wait for.
    EXPECT_TRUE(fake->reported.empty());
}

TEST_F(RankTest, WholeGamePlayedByFingersScoresItsFixesAndClears) {
    StartRankGame();
    EXPECT_EQ(game->remainTimeText->text, "02:00");
    int expected = 0, combo = 0, boards = 0, drops = 0;
    std::vector<int> sizes;
    // The loop keeps its own score and combo from the rules and compares them after each drop, so
    // a difference shows at the drop that caused it and not at the end.
    while (!Over()) {
        // Between boards and after the clock has stopped no piece can be picked up, so only frames
        // are run until the next board is ready or the game is over.
        if (board->RemainRankGameTime() <= 0 || !touch->IsTouchAllow()) {
            Frames(1);
            continue;
        }
        // Stores a board's size once, at its first drop. The last entry may belong to a board that
        // time did not allow to be solved.
        if (sizes.size() < static_cast<size_t>(boards + 1)) sizes.push_back(board->blockCount);
        BlockCtrl* p = FirstUnfixed();
        ASSERT_NE(p, nullptr);
        const int fixedBefore = Fixed();
        const int movesBefore = board->MoveCount();
        DragCell(p->slot_x, p->slot_y, p->x, p->y);
        ++drops;
        // One drop can fix several pieces: a whole group coming home, or pieces the deal left
        // there when it is the board's first drop.
        const int fixes = Fixed() - fixedBefore;
        // The combo is used before it is raised. Two fixes from combo 0 add 0 and 3 and leave the
        // combo at 2.
        for (int k = 0; k < fixes; ++k) expected += 3 * combo++;
        // Only a counted move without a fix lowers the combo, by one and never below zero.
        if (board->MoveCount() > movesBefore && fixes == 0) combo = std::max(0, combo - 1);
        ASSERT_EQ(board->comboCount, combo) << "drop " << drops;
        if (board->isClear) {
            ++boards;
            // The bonus comes on top of the points for the fixes of the same drop, and is worked
            // out from the time the board itself counted.
            expected += ExpectedBonus(board->clearTime);
        }
        ASSERT_EQ(board->RankScore(), expected) << "drop " << drops;
    }
    EXPECT_GE(boards, 5) << "a game of two minutes solves a fair number of boards";
    const std::vector<int> sequence{9, 9, 9, 16, 9, 9, 16, 25};
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], sequence[i % 8]) << "board " << i + 1;
    EXPECT_EQ(board->RankScore(), expected);
    EXPECT_EQ(game->rankScoreText->text, "Score " + EnglishGrouped(expected));
    ASSERT_EQ(fake->reported, (std::vector<int64_t>{expected}));
    ASSERT_TRUE(platform->myRankInfo.has_value());
    EXPECT_EQ(platform->myRankInfo->point, expected);
    EXPECT_EQ(data->RankTryCount(), 1);
    EXPECT_EQ(board->_clearRandomStage.size(), static_cast<size_t>(boards));
    // A set drops duplicates, so equal sizes mean that each solved picture is different.
    EXPECT_EQ(std::set<int>(board->_clearRandomStage.begin(), board->_clearRandomStage.end()).size(),
              static_cast<size_t>(boards))
        << "no picture twice in one visit";
}


TEST_F(RankTest, TheRecordedGameReplaysToTheScoreTheGameShowedAndATamperedOneIsRefused) {
    StartRankGame();
    // A fixed seed, so the choice of pieces, targets and pauses follows the same number sequence
    // in each run.
    rules::Pcg32 rng(2024);
    int drops = 0;
    while (!Over()) {
        if (board->RemainRankGameTime() <= 0 || !touch->IsTouchAllow()) {
            Frames(1);
            continue;
        }
        BlockCtrl* p = FirstUnfixed();
        ASSERT_NE(p, nullptr);
        const int n = board->divCount;
        // Two drops in three take a piece home; the third goes anywhere: moves without a fix, drops
        // back on the spot and drops refused over a fixed piece all lower or keep the combo.
        if (drops % 3 == 2) {
            BlockCtrl* q = board->_block[rng.Below(static_cast<uint32_t>(board->_block.size()))];
            // A fixed piece cannot be picked up, so in that case the first unfixed one is used and
            // the count of recorded drops stays equal to the count made here.
            if (!q->isFixed) p = q;
            DragCell(p->slot_x, p->slot_y, static_cast<int>(rng.Below(static_cast<uint32_t>(n))),
                     static_cast<int>(rng.Below(static_cast<uint32_t>(n))));
        } else {
            DragCell(p->slot_x, p->slot_y, p->x, p->y);
        }
        ++drops;
        // Pauses of up to 19 frames spread the drops over uneven times, so the record does not
        // have a regular beat.
        Frames(static_cast<int>(rng.Below(20)));
    }
    const int shown = board->RankScore();
    ASSERT_EQ(fake->reported, (std::vector<int64_t>{shown}));
    EXPECT_EQ(game->rankScoreText->text, "Score " + EnglishGrouped(shown));

    const rules::RankRun& run = board->rankRun;
    EXPECT_EQ(run.score, shown);
    ASSERT_GE(run._board.size(), 4u);
    size_t recorded = 0;
    for (const rules::RankBoard& b : run._board) recorded += b._drop.size();
    // Drops that change nothing are recorded too, so the sum must match every drag the loop made.
    EXPECT_EQ(recorded, static_cast<size_t>(drops)) << "every drop is in the record";
    // A solved picture goes on the list, while a board enters the record when it is dealt. The
    // board that was open when time ran out makes the difference of one.
    EXPECT_EQ(run._board.size(), board->_clearRandomStage.size() + 1) << "the solved boards and the last one";
    for (size_t i = 0; i + 1 < run._board.size(); ++i)
        EXPECT_EQ(run._board[i].picture, board->_clearRandomStage[i]) << "board " << i + 1;

    const rules::RankReplayResult replay = rules::ReplayRankRun(run);
    // The replay works the score out again from the recorded boards and drops, and reports a
    // reason when it refuses.
    ASSERT_TRUE(replay.ok) << replay.reason;
    EXPECT_EQ(replay.score, shown);

    rules::RankRun back;
    std::string error;
    // Takes the record through text and back, as anything lost on the way would change the
    // replayed score.
    ASSERT_TRUE(rules::ParseRankRun(rules::RankRunToJson(run).dump(), back, error)) << error;
    EXPECT_EQ(rules::ReplayRankRun(back).score, shown) << "the posted form replays the same";

    // Each change below is made on its own copy of the record, so a refusal can only come from
    // that one change.
    rules::RankRun raised = run;
    ++raised.score;
    EXPECT_FALSE(rules::ReplayRankRun(raised).ok) << "a score raised by one";
    rules::RankRun changed = run;
    // The last drop of the first board is the one that solved it, since the game went on to a
    // second board. Without it the later boards could not have been reached.
    rules::RankDrop& solving = changed._board[0]._drop.back();
    solving.to = solving.from;
    EXPECT_FALSE(rules::ReplayRankRun(changed).ok) << "the drop that solved the first board undone";
    rules::RankRun swapped = run;
    auto& second = swapped._board[1]._drop;
    // The next line exchanges something between the first two drops, so the board needs at least
    // two.
    ASSERT_GE(second.size(), 2u);
    std::swap(second[0].t, second[1].t);
    EXPECT_FALSE(rules::ReplayRankRun(swapped).ok) << "two drops out of order";
}


TEST_F(RankTest, ADropThatMovesNothingLeavesTheCombo) {
    StartRankGame();
    RunUntilReady();
    // One drop first, so the board has had its link check and shows its fixed pieces.
    BlockCtrl* p = FirstUnfixed();
    // This drop brings a piece home and so also makes sure that there is a fixed piece for the
    // refused drop further down.
    DragCell(p->slot_x, p->slot_y, p->x, p->y);
    ASSERT_FALSE(board->isClear);
    board->comboCount = 5;
    const int score = board->RankScore();
    // Back on the spot it was picked up from.
    p = FirstUnfixed();
    const int moves = board->MoveCount();
    // The same cell as start and target: the piece is picked up and put down, but no move is
    // counted.
    DragCell(p->slot_x, p->slot_y, p->slot_x, p->slot_y);
    EXPECT_EQ(board->MoveCount(), moves);
    EXPECT_EQ(board->comboCount, 5);
    // Refused over a fixed piece.
    BlockCtrl* fixed = nullptr;
    for (BlockCtrl* b : board->_block)
        if (b->isFixed) fixed = b;
    ASSERT_NE(fixed, nullptr);
    p = nullptr;
    for (BlockCtrl* b : board->_block)
        if (!b->isFixed && !b->isLinked) p = b;
    ASSERT_NE(p, nullptr);
    // CellOf takes a piece's number, which is its home index. The cell is noted here to show that
    // the piece is back on it after the refusal.
    const int cell = CellOf(p->HomeIndex(board->divCount));
    DragCell(p->slot_x, p->slot_y, fixed->slot_x, fixed->slot_y);
    EXPECT_EQ(CellOf(p->HomeIndex(board->divCount)), cell) << "the board refused the drop";
    EXPECT_EQ(board->MoveCount(), moves);
    EXPECT_EQ(board->comboCount, 5);
    EXPECT_EQ(board->RankScore(), score);
}

TEST_F(RankTest, TheRevealOfARankBoardChecksNoLinksTheFirstDropDoes) {
    // A deal with true neighbours side by side (the deal's trade can leave some), found among seeds.
    bool found = false;
    for (uint64_t seed = 1; seed <= 300 && !found; ++seed) {
        // Seeding before each deal makes every attempt repeatable. The size index is put back as
        // well, so that each seed deals a 9-piece board.
        engine::Random::InitState(seed);
        board->rankGamePuzzleCountIdx = 0;
        board->Init(25);
        board->SetBlocks();
        // Links are worked out by the separate reference code from the bare layout, because the
        // pieces' own flags are what this test expects to be still unset.
        const boardref::Cells cells{board->divCount, board->CurrentGrid().pieceAt};
        for (int p = 0; p < board->blockCount && !found; ++p) found = boardref::Group(cells, p).size() > 1;
        // 150 frames are 2.5 s. The reveal of nine pieces in the rank game takes 9 x 0.025 + 0.5 +
        // 1 = 1.725 s, so it is over before the next deal.
        if (!found) Frames(150);  // the reveal ends (no touches: the rank clock is not running yet)
    }
    ASSERT_TRUE(found) << "no deal among the seeds leaves a link";
    board->comboCount = 0;
    // Started only now, since touches need a running clock and the search above could use up a
    // good part of it.
    board->StartRoutine(board->RankGameTimer());
    RunUntilReady();
    for (BlockCtrl* b : board->_block) {
        EXPECT_FALSE(b->isLinked) << "piece " << b->HomeIndex(board->divCount) << " shows a link before any drop";
        EXPECT_FALSE(b->isFixed);
        // A piece outside any group is its own link parent.
        EXPECT_EQ(b->linkParentBlock, b);
    }
    // A drop back on the spot makes the first link check: the links show now.
    BlockCtrl* p = board->_block[0];
    // The drop changes no cell, so the links that appear were there since the deal and only the
    // check was missing.
    DragCell(p->slot_x, p->slot_y, p->slot_x, p->slot_y);
    int linked = 0;
    for (BlockCtrl* b : board->_block) linked += b->isLinked ? 1 : 0;
    EXPECT_GT(linked, 0);
}

TEST_F(RankTest, PicturesSolvedInOneRankGameStayOutOfTheNext) {
    auto playToTheEnd = [this] {
        while (!Over()) {
            if (board->RemainRankGameTime() <= 0 || !touch->IsTouchAllow()) {
                Frames(1);
                continue;
            }
            BlockCtrl* p = FirstUnfixed();
            DragCell(p->slot_x, p->slot_y, p->x, p->y);
        }
    };
    StartRankGame();
    playToTheEnd();
    // A copy, because the board's own list goes on growing during the second game.
    const std::vector<int> first = board->_clearRandomStage;
    ASSERT_GE(first.size(), 3u);
    // Over looks for the end sound in this list. If the sound of the first game stayed in it, the
    // second game would count as over at once.
    sounds.clear();
    StartRankGame();  // "again" on the result screen
    EXPECT_EQ(board->rankRun._board.size(), 1u) << "a new record for the new game";
    playToTheEnd();
    // Must hold before the next check, which reads as many entries from the new list as the old
    // one has.
    ASSERT_GT(board->_clearRandomStage.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), board->_clearRandomStage.begin()))
        << "the first game's pictures are still in the list";
    std::set<int> all(board->_clearRandomStage.begin(), board->_clearRandomStage.end());
    EXPECT_EQ(all.size(), board->_clearRandomStage.size()) << "no picture of the first game came again";
    // Goes through the record and not the solved list, so it also covers the board that was still
    // open when the second game ended.
    for (const rules::RankBoard& b : board->rankRun._board)
        EXPECT_EQ(std::count(first.begin(), first.end(), b.picture), 0) << "picture " << b.picture;
}

}  // namespace
