// Rank rows and the rank list: placeholders, grade icons and backgrounds, the 20-row fill, commas, and boasting.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/UiFactory.h"
#include "services/PlatformMgr.h"
#include "services/RankGridAdapter.h"
#include "services/RankItemCtrl.h"
#include "services/RankListCtrl.h"
#include "services/ShareSheet.h"

namespace {

// Tests call Init on a single row built without a list, then read its labels and sprite names. The
// list tests add a PlatformMgr and read the model or the recorded share requests instead.
class RankListTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        canvas = uifactory::MakeCanvas("Canvas", 0, 0);
        row = RankItemCtrl::Build(canvas, "row", uifactory::Place::Centre({}, {1000, 130}));
        Frames(1);
        share = std::make_shared<RecordingShareSheet>();
        // The current sheet and the market link outlive a test, so TearDown puts back null and an
        // empty link.
        ShareSheet::SetCurrent(share);
        Common::SetMarketUrl("https://store.test/brindle");
    }
    void TearDown() override {
        ShareSheet::SetCurrent(nullptr);
        Common::SetMarketUrl("");
        EngineFixture::TearDown();
    }
    // An image without a sprite gives an empty name, so a comparison fails with a message instead
    // of crashing on null.
    std::string Frame() const { return row->frame->sprite ? row->frame->sprite->name : ""; }
    std::string Icon() const { return row->gradeIcon->sprite ? row->gradeIcon->sprite->name : ""; }
    engine::Object* canvas = nullptr;
    RankItemCtrl* row = nullptr;
    std::shared_ptr<RecordingShareSheet> share;
};

TEST_F(RankListTest, EmptyRowShowsPlaceholdersWithTheFIconOnTheNormalBackground) {
    row->Init(nullptr, true);
    for (engine::Text* t : {row->rankText, row->nickNameText, row->scoreText}) EXPECT_EQ(t->text, "---");
    EXPECT_EQ(Icon(), "icon_grade_F_black");
    EXPECT_EQ(Frame(), "rank_box_normal");
    EXPECT_FLOAT_EQ(row->rankText->color.r, 50 / 255.f);
}

// The same entry goes through Init twice and only the second argument differs: false gives the
// gold background, true the normal one, while the grade icon stays.
TEST_F(RankListTest, RankOneIsGoldOnlyOutsideTheList) {
    const RankInfo first(1, "Ann", 1234567);
    row->Init(&first, false);
    EXPECT_EQ(Icon(), "icon_grade_A_plus_black");
    EXPECT_EQ(Frame(), "rank_box_gold");
    EXPECT_EQ(row->scoreText->text, "1,234,567");
    EXPECT_EQ(row->rankText->text, "1");
    row->Init(&first, true);
    EXPECT_EQ(Icon(), "icon_grade_A_plus_black");
    EXPECT_EQ(Frame(), "rank_box_normal");
}

TEST_F(RankListTest, OwnFRowInTheGameSceneIsGrayWithWhiteLabels) {
    engine::Object::Create("DataMgr")->AddComponent<DataMgr>()->currentScene = SCENE::Game;
    Frames(1);
    // Rank 95 falls in grade F, and the empty name must come out as the placeholder.
    const RankInfo late(95, "", 10);
    row->Init(&late, false);
    EXPECT_EQ(Icon(), "icon_grade_F_gray");
    EXPECT_FLOAT_EQ(row->rankText->color.r, 1.f);
    EXPECT_EQ(row->nickNameText->text, "---");
    DataMgr::instance->currentScene = SCENE::Main;
    // The same row is filled again: icon and label colour must return from gray and white, so Init
    // has to set them on every call.
    row->Init(&late, false);
    EXPECT_EQ(Icon(), "icon_grade_F_black");
    EXPECT_FLOAT_EQ(row->rankText->color.r, 50 / 255.f);
}

TEST_F(RankListTest, ScoresGetThousandsCommas) {
    // Zero and negative scores count as no score; 999 and 1000 are the two sides of the first
    // comma.
    const std::pair<int64_t, const char*> cases[] = {{0, "---"}, {-5, "---"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (auto [p, s] : cases) EXPECT_EQ(RankItemCtrl::ScoreString(p), s) << p;
}

TEST_F(RankListTest, ShortBoardsArePaddedToTwentyRows) {
    engine::Object* o = engine::Object::Create("PlatformMgr");
    auto* pm = o->AddComponent<PlatformMgr>();
    auto* list = uifactory::Node(canvas, "list", uifactory::Place::Fill())->AddComponent<RankListCtrl>();
    // Empty, short, exactly full and too long: 7 entries give 20 rows with 13 blank, while 25 keep
    // all 25 rows.
    const int cases[] = {0, 7, 20, 25};
    for (int n : cases) {
        pm->_rankList.clear();
        for (int i = 0; i < n; ++i) pm->_rankList.emplace_back(i + 1, "p" + std::to_string(i), 1000 - i);
        list->SetItemToList();
        ASSERT_EQ(static_cast<int>(list->_model.size()), std::max(n, 20)) << n;
        // Real entries come first and the padding after them: row i holds an entry exactly when i
        // < n.
        for (int i = 0; i < static_cast<int>(list->_model.size()); ++i) EXPECT_EQ(list->_model[i].info.has_value(), i < n);
    }
}

TEST_F(RankListTest, BoastNeedsARankAndAScore) {
    auto* pm = engine::Object::Create("PlatformMgr")->AddComponent<PlatformMgr>();
    Frames(1);
    // Cleared after the frame, so the first Boast finds no entry whatever the manager's start left
    // there.
    pm->myRankInfo.reset();
    RankListCtrl::Boast();
    // An entry is not enough: rank 0 is refused here, and a score of 0 with a valid rank is
    // refused next.
    pm->myRankInfo = RankInfo(0, "me", 500);
    RankListCtrl::Boast();
    pm->myRankInfo = RankInfo(4, "me", 0);
    RankListCtrl::Boast();
    EXPECT_TRUE(share->requests.empty());
    pm->myRankInfo = RankInfo(4, "me", 5000);
    RankListCtrl::Boast();
    ASSERT_EQ(share->requests.size(), 1u);
    // A boast is text only, so the request carries no picture file.
    EXPECT_TRUE(share->requests[0].filePath.empty());
    EXPECT_EQ(share->requests[0].text, RankListCtrl::BoastText(5000, 4));
}

}  // namespace
