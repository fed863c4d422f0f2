// Rank games played through the fingers from the main scene's rank page to the result and back, by two players
// who share one machine: two profiles (data folders) whose services settings point at one leaderboard file.
#include "flow_fixture.h"

#include "data/LocalFormat.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/ConfirmPopupCtrl.h"

namespace {

using flowtest::FlowFixture;
namespace fs = std::filesystem;

class RankFlowGameTest : public FlowFixture {
protected:
    std::string Board() const { return dir.path() + "/leaderboard-shared.json"; }
    std::string Profile(const std::string& player) const {
        return R"({"playerName":")" + player + R"(","leaderboardFile":")" + Board() + R"("})";
    }

    // From the rank page: start, solve `boards` boards by finger, let the clock run out, read the result,
    // and go back to the main scene. Returns the score.
    int64_t PlayRankGame(int boards) {
        OpenPage(Menu::Versus);
        TapOn(main->startRankGameBtn);
        EXPECT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == gamescene::kName && GameMgr::instance; }, 60));
        GameMgr* game = GameMgr::instance;
        EXPECT_EQ(DataMgr::instance->currentGameMode, GameMode::Rank);
        EXPECT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
        BlockMgr* board = BlockMgr::instance;
        for (int solved = 0; solved < boards && board->RemainRankGameTime() > 15;) {
            Solve(200);
            if (board->isClear) ++solved;
            h->RunUntil([board] { return TouchMgr::instance->IsTouchAllow() || board->RemainRankGameTime() <= 0; }, 400);
        }
        EXPECT_TRUE(h->RunUntil([game] { return game->gameUISeq == 5; }, 60 * 200)) << "the rank game never ended";
        h->Seconds(1.1);
        const int64_t score = board->RankScore();
        EXPECT_TRUE(h->TapObject("exitBtn2"));
        BackToMain();
        h->Frames(5);  // the refreshed leaderboard refills the page
        return score;
    }

    // The list's row showing rank r, or null.
    RankItemCtrl* ListRow(int r) const {
        std::vector<RankItemCtrl*> rows;
        main->rankListCtrl->gameObject()->GetComponentsInChildren<RankItemCtrl>(rows);
        for (RankItemCtrl* row : rows)
            if (row->gameObject()->ActiveInHierarchy() && row->rankText->text == std::to_string(r)) return row;
        return nullptr;
    }
    static std::string SpriteName(const engine::Image* i) { return i && i->sprite ? i->sprite->name : ""; }
    static std::string Score(int64_t s) { return LocalFormat::Number(s); }
};

TEST_F(RankFlowGameTest, RankScoresOfTwoPlayersOnOneMachineRankOnTheSharedLeaderboard) {
    // Alice: an empty board first (twenty empty rows), then one board solved before the time runs out.
    UseFolder("alice", Profile("Alice"));
    StartToMain();
    OpenPage(Menu::Versus);
    h->Frames(3);
    EXPECT_EQ(main->rankListCtrl->_model.size(), 20u);
    EXPECT_EQ(ListRow(1), nullptr);
    const int64_t alice = PlayRankGame(1);
    ASSERT_GT(alice, 0);
    EXPECT_EQ(DataMgr::instance->RankTryCount(), 1);
    EXPECT_EQ(main->currentMenu, Menu::Versus) << "back on the page the game was started from";
    EXPECT_TRUE(fs::exists(Board()));
    EXPECT_FALSE(fs::exists(Folder("alice") + "/leaderboard.json")) << "the profile uses the shared file";

    // Her row leads the list on the normal background; her own row is rank 1, "A_plus", gold.
    RankItemCtrl* first = ListRow(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nickNameText->text, "Alice");
    EXPECT_EQ(first->scoreText->text, Score(alice));
    EXPECT_EQ(SpriteName(first->frame), "rank_box_normal");
    EXPECT_EQ(SpriteName(first->gradeIcon), "icon_grade_A_plus_black");
    RankItemCtrl* mine = main->rankListCtrl->myRankItemCtrl;
    EXPECT_EQ(mine->rankText->text, "1");
    EXPECT_EQ(mine->scoreText->text, Score(alice));
    EXPECT_EQ(SpriteName(mine->frame), "rank_box_gold");
    EXPECT_EQ(SpriteName(mine->gradeIcon), "icon_grade_A_plus_black");
    EXPECT_EQ(main->rankListCtrl->_model.size(), 20u) << "one row and nineteen empty ones";

    // Bob, the other profile, solves more boards: his better score goes above hers.
    UseFolder("bob", Profile("Bob"));
    StartToMain();
    const int64_t bob = PlayRankGame(4);
    ASSERT_GT(bob, alice) << "Bob was meant to play the better game";
    ASSERT_NE(ListRow(1), nullptr);
    EXPECT_EQ(ListRow(1)->nickNameText->text, "Bob");
    EXPECT_EQ(ListRow(1)->scoreText->text, Score(bob));
    ASSERT_NE(ListRow(2), nullptr);
    EXPECT_EQ(ListRow(2)->nickNameText->text, "Alice");
    EXPECT_EQ(ListRow(2)->scoreText->text, Score(alice));
    EXPECT_EQ(SpriteName(ListRow(2)->gradeIcon), "icon_grade_A_black");
    EXPECT_EQ(main->rankListCtrl->myRankItemCtrl->rankText->text, "1");

    // Alice's next start finds herself second: grade "A", still the gold row.
    UseFolder("alice", Profile("Alice"));
    StartToMain();
    OpenPage(Menu::Versus);
    h->Frames(5);
    mine = main->rankListCtrl->myRankItemCtrl;
    EXPECT_EQ(mine->rankText->text, "2");
    EXPECT_EQ(mine->nickNameText->text, "Alice");
    EXPECT_EQ(mine->scoreText->text, Score(alice));
    EXPECT_EQ(SpriteName(mine->gradeIcon), "icon_grade_A_black");
    EXPECT_EQ(SpriteName(mine->frame), "rank_box_gold");
    ASSERT_NE(ListRow(1), nullptr);
    EXPECT_EQ(ListRow(1)->nickNameText->text, "Bob");
}


TEST_F(RankFlowGameTest, LeavingARankGameMidwayPostsNothing) {
    UseFolder("alice", Profile("Alice"));
    StartToMain();
    OpenPage(Menu::Versus);
    TapOn(main->startRankGameBtn);
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == gamescene::kName && GameMgr::instance; }, 60));
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
    Solve(200);
    ASSERT_TRUE(BlockMgr::instance->isClear);
    ASSERT_GT(BlockMgr::instance->RankScore(), 0) << "a score that could be posted";
    h->Seconds(3);
    // The way out in the middle of the game, confirmed.
    GameMgr* game = GameMgr::instance;
    TapOn(game->exitBtn);
    ConfirmPopupCtrl* q = game->ConfirmPopup();
    ASSERT_TRUE(h->RunUntil([q] { return q->gameObject()->ActiveSelf(); }, 30));
    h->Seconds(0.6);
    TapOn(q->confirmBtn);
    BackToMain();
    h->Seconds(130);  // past the end the game would have had
    EXPECT_FALSE(fs::exists(Board())) << "no score reached the leaderboard";
    EXPECT_EQ(DataMgr::instance->RankTryCount(), 0) << "an unfinished game is no try";
}

}  // namespace
