// The picture lists: reward pictures, rows of three, the cleared list, the unfinished slots and their taps.
#include "GameSceneFixture.h"

#include <limits>

#include "engine/ui/Image.h"
#include "screens/CompleteListCtrl.h"
#include "screens/IngItemCtrl.h"
#include "screens/PictureGridAdapter.h"
#include "screens/PictureItemCtrl.h"
#include "screens/PictureItemGroupCtrl.h"
#include "screens/PictureListCtrl.h"
#include "screens/PictureListEnv.h"
#include "screens/UiFactory.h"
#include "engine/ui/ScrollRect.h"

namespace {

using gametest::GameSceneFixture;

// Checks which pictures the lists hold, which of them need a reward, and what a tap hands to the
// start callback. The reward rule and the percent text are called directly, while the list tests
// build two real grids on a canvas of their own and switch them on after the data is prepared.
// Taps there reach a callback that notes the picture instead of opening it. That callback sits in
// the PictureListEnv entry for the main scene, which is shared beyond one test and so is reset in
// TearDown.
struct RewardCase {
    int lockStart;
    std::vector<int> rewards;  // the first reward pictures by number
    std::vector<int> plain;    // pictures that are not
};

class RewardRuleTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardRuleTest, EveryThirdPictureAfterTheLockStart) {
    const RewardCase c = GetParam();
    StageInfo s;
    // The rule takes a zero-based index, hence num - 1. With lock start 11 and a step of 3 the
    // first reward picture is 11 + 3 + 1 = 15, then 18, 21 and so on to 498. Picture 12 also lies
    // a multiple of 3 away from 15 but comes before it, so it stays plain; the same holds for 15,
    // 18 and 21 when the lock starts at 20.
    for (int num : c.rewards) EXPECT_TRUE(PictureListCtrl::IsRewardPicture(num - 1, s, 3, c.lockStart)) << num;
    for (int num : c.plain) EXPECT_FALSE(PictureListCtrl::IsRewardPicture(num - 1, s, 3, c.lockStart)) << num;
    // A reward already given outranks the position, so picture 15 turns plain.
    s.isRewarded = true;
    EXPECT_FALSE(PictureListCtrl::IsRewardPicture(c.rewards[0] - 1, s, 3, c.lockStart));
    // A step of 0 must mean no reward pictures at all, and must not end up as a divisor.
    EXPECT_FALSE(PictureListCtrl::IsRewardPicture(c.rewards[0] - 1, StageInfo{}, 0, c.lockStart)) << "no step";
}

INSTANTIATE_TEST_SUITE_P(Settings, RewardRuleTest,
                         ::testing::Values(RewardCase{11, {15, 18, 21, 498}, {12, 13, 14, 16, 500}},
                                           RewardCase{20, {24, 27, 30}, {21, 15, 18}}));

// The lists on a vertical grid of rows of three, in a scene of their own.
class MainListTest : public GameSceneFixture {
protected:
    PictureGridAdapter* MakeGrid(engine::Object* parent) {
        engine::Object* view = uifactory::Node(parent, "view", uifactory::Place::Centre({}, {1080, 1200}));
        engine::Object* content = uifactory::Node(view, "content", uifactory::Place::Centre({}, {1080, 0}));
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        auto* grid = view->AddComponent<PictureGridAdapter>();
        // A cell is as wide as the view and holds a whole row of three pictures, so a cell's index
        // is a row number and not a picture number.
        grid->cellSize = {1080, 340};
        grid->createCell = [](engine::Object* c) { return PictureItemGroupCtrl::BuildCell(c, {1080, 340}, 3, 20); };
        return grid;
    }
    // prepare changes the data before the lists exist, so they start from the prepared state. Both
    // lists stay off until the scene is built, their grids and environment are set and
    // currentScene is back to Main; switching them on earlier would let them start under the game
    // scene's settings.
    void BuildLists(std::function<void(DataMgr&)> prepare) {
        Build({1080, 1920}, [this, prepare](DataMgr& d) {
            if (prepare) prepare(d);
            d.currentScene = SCENE::Main;
            engine::BuildScope scope;
            engine::Object* canvas = uifactory::MakeCanvas("ListCanvas", 70, 0);
            engine::Object* a = uifactory::Node(canvas, "pictureList", uifactory::Place::Fill());
            picture = a->AddComponent<PictureListCtrl>();
            picture->gridAdapter = MakeGrid(a);
            engine::Object* b = uifactory::Node(canvas, "completeList", uifactory::Place::Fill());
            complete = b->AddComponent<CompleteListCtrl>();
            complete->gridAdapter = MakeGrid(b);
            noComplete = uifactory::Node(canvas, "noCompleteText", uifactory::Place::Fill());
            PictureListEnv::For(SCENE::Main).noCompleteText = noComplete;
            a->SetActive(false);
            b->SetActive(false);
            // The flag notes whether an unfinished record came along: true for a resumed puzzle,
            // false for a fresh one.
            PictureListEnv::For(SCENE::Main).startStage = [this](int num, std::shared_ptr<IngStageInfo> ing) {
                started.push_back({num, ing != nullptr});
            };
        });
        data->currentScene = SCENE::Main;  // the game scene's Init set its own
        picture->gameObject()->SetActive(true);
        complete->gameObject()->SetActive(true);
        h->Frames(3);
    }
    void TearDown() override {
        // The callback captures this fixture and noCompleteText points into its scene, so both are
        // dropped before the scene is torn down.
        PictureListEnv::For(SCENE::Main) = PictureListEnv{};
        GameSceneFixture::TearDown();
    }
    static std::vector<int> Nums(const PictureGridItemModel& m) {
        std::vector<int> v;
        for (const auto& s : m._info) v.push_back(s.num);
        return v;
    }
    PictureListCtrl* picture = nullptr;
    CompleteListCtrl* complete = nullptr;
    engine::Object* noComplete = nullptr;
    std::vector<std::pair<int, bool>> started;
};

TEST_F(MainListTest, RowsOfThreeWithRewardPicturesAndNothingCleared) {
    BuildLists(nullptr);
    ASSERT_EQ(picture->_model.size(), 167u);  // 500 pictures, the last row holding two
    EXPECT_EQ(Nums(picture->_model[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Nums(picture->_model[1]), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(picture->_model[4]._isAd, (std::vector<bool>{false, false, true}));  // 13, 14, 15
    EXPECT_EQ(picture->_model[3]._isAd, (std::vector<bool>{false, false, false}));  // 10, 11, 12
    EXPECT_TRUE(complete->_model.empty());
    EXPECT_TRUE(noComplete->ActiveSelf());
}

TEST_F(MainListTest, ClearingPictureTwoMovesItToTheClearedList) {
    BuildLists([](DataMgr& d) { d.AddClearStage(2, 8, 9); });
    // The later pictures close the gap: 3 and 4 move up, and no empty place is left where 2 was.
    EXPECT_EQ(Nums(picture->_model[0]), (std::vector<int>{1, 3, 4}));
    ASSERT_EQ(complete->_model.size(), 1u);
    EXPECT_EQ(Nums(complete->_model[0]), (std::vector<int>{2}));
    EXPECT_FALSE(noComplete->ActiveSelf());
}

TEST_F(MainListTest, ARewardedPictureBecomesOrdinaryAndATapStartsANewPuzzle) {
    BuildLists([](DataMgr& d) { d.AddRewardedPicture(15); });
    EXPECT_EQ(picture->_model[4]._isAd, (std::vector<bool>{false, false, false}));
    // The first visible cell shows pictures 1 to 3; a tap on picture 2 starts it afresh.
    PictureItemGroupCtrl* row = nullptr;
    // The row is looked up by itemIndex, since the order of the cells need not follow the order of
    // the rows.
    for (const auto& cell : picture->gridAdapter->Cells())
        if (cell->itemIndex == 0) row = cell->root->FindChild("PictureItemGroup")->GetComponent<PictureItemGroupCtrl>();
    ASSERT_NE(row, nullptr);
    h->Tap(h->ScreenPointOf(row->_pictureItem[1]->gameObject()));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::pair<int, bool>{2, false}));
}

TEST_F(MainListTest, UnfinishedSlotShowsProgressAndResumesUnlessComplete) {
    BuildLists(nullptr);
    engine::Object* canvas = h->Find("ListCanvas");
    IngItemCtrl* slot = IngItemCtrl::Build(canvas, "ing0", {0, 700}, {300, 300});
    auto rec = std::make_shared<IngStageInfo>();
    rec->imageNum = 44;
    rec->progress = 0.374f;
    IngBlockList list;
    // Sixteen blocks on a 4 by 4 board; i = 6 gives the pair (2, 1), passed twice.
    for (int i = 0; i < 16; ++i) list.Add(std::make_shared<IngBlockInfo>(i % 4, i / 4, i % 4, i / 4));
    rec->_block = list;
    slot->SetActive(true, rec);
    EXPECT_EQ(slot->progressText->text, "37%");
    // The image covers the part still to be solved, so its fill is 1 - 0.374 = 0.626 and shrinks
    // as the puzzle advances.
    EXPECT_NEAR(slot->progressImg->fillAmount, 0.626f, 1e-5);
    EXPECT_EQ(slot->pieceText->text, "x16");
    h->Frames(1);
    h->Tap(h->ScreenPointOf(slot->gameObject()));
    rec->progress = 1.0f;
    slot->SetActive(true, rec);
    h->Tap(h->ScreenPointOf(slot->gameObject()));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (std::pair<int, bool>{44, true}));
    EXPECT_EQ(started[1], (std::pair<int, bool>{44, false})) << "a solved record starts afresh";
    // Without a record the slot hides itself, even though it is asked to show.
    slot->SetActive(true, nullptr);
    EXPECT_FALSE(slot->gameObject()->ActiveSelf());
}

TEST(IngProgressText, WholePercentsRoundDownSoOnlyASolvedPuzzleReadsAHundred) {
    // 0.29f is stored a little below 0.29, and cutting the exact product 28.9999992 would give
    // 28%, yet the text must read 29%. Values outside 0 to 1 are clamped. NaN fails every ordered
    // comparison and has no defined conversion to int, so it needs a result of its own, 0%.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"},      {0.29f, "29%"},   {1.0f / 3.0f, "33%"}, {2.0f / 3.0f, "66%"},
        {0.99f, "99%"},    {0.999f, "99%"},  {1.0f, "100%"},       {1.5f, "100%"},
        {-0.2f, "0%"},     {std::numeric_limits<float>::quiet_NaN(), "0%"}};
    for (const auto& [progress, text] : cases) EXPECT_EQ(IngItemCtrl::ProgressText(progress), text) << progress;
}

TEST_F(GameSceneFixture, NextPictureListIsEmptyOnceEveryPictureIsCleared) {
    Build({1080, 1920}, [](DataMgr& d) {
        for (int n = 1; n <= 500; ++n) d.AddClearStage(n, 9, 9);
    });
    game->SetGameUI(3);
    h->Frames(3);
    // With all 500 cleared the list stays empty and does not fall back to pictures already solved.
    EXPECT_EQ(game->nextPictureGridAdapter->ItemCount(), 0);
}

}  // namespace
