// Reward pictures: the payment records the picture and starts it in place; a request of no type does nothing.
#include "../screens/GameSceneFixture.h"

#include "screens/PictureItemCtrl.h"
#include "screens/PictureGridAdapter.h"
#include "engine/ui/Image.h"
#include "services/AdMgr.h"

namespace {

using gametest::GameSceneFixture;

// Follows the payment: rewardPictureNum names the picture, ShowRewardedAd accepts the request, and
// the reward lands while the next frame runs. So the record is checked once before Frames(1) and
// once after.
TEST_F(GameSceneFixture, RewardPictureOnTheNextListStartsInTheSameScene) {
    Build({1080, 1920}, [](DataMgr& d) { d.currentStageNum = 4; });
    AdMgr* ad = AdMgr::Ensure();
    ASSERT_NE(ad, nullptr);
    // Kept to compare after the payment: the same GameMgr means the scene was not rebuilt to start
    // the picture.
    GameMgr* before = GameMgr::instance;
    data->rewardPictureNum = 15;
    EXPECT_TRUE(ad->ShowRewardedAd(AdRewardType::PLAY_PICTURE));
    EXPECT_FALSE(data->IsRewardedPicture(15)) << "paid at the end of the frame";
    h->Frames(1);
    EXPECT_TRUE(data->IsRewardedPicture(15));
    // _stageData counts from zero, so picture 15 sits at index 14.
    EXPECT_TRUE(data->_stageData[14].isRewarded);
    EXPECT_EQ(data->currentStageNum, 15);
    EXPECT_EQ(GameMgr::instance, before);
    EXPECT_EQ(game->gameUISeq, 1);
    EXPECT_TRUE(engine::FileExists(data->UserDataPath())) << "the record on disk holds it";
}

TEST_F(GameSceneFixture, RewardOfNoTypeChangesNothing) {
    Build({1080, 1920}, [](DataMgr& d) { d.currentStageNum = 4; });
    AdMgr* ad = AdMgr::Ensure();
    data->rewardPictureNum = 15;
    ad->ShowRewardedAd(AdRewardType::NONE);
    // One frame more than the payment takes above, so a late reward would show here too.
    h->Frames(2);
    EXPECT_FALSE(data->IsRewardedPicture(15));
    EXPECT_EQ(data->currentStageNum, 4);
}

TEST_F(GameSceneFixture, TappingARewardPictureGoesThroughThePayment) {
    Build({1080, 1920}, [](DataMgr& d) {
        d.currentStageNum = 4;
        // With pictures 1 to 14 cleared, the first entry of the next list is picture 15.
        for (int n = 1; n <= 14; ++n) d.AddClearStage(n, 9, 9);
    });
    game->SetGameUI(3);
    h->Seconds(1.2);
    PictureItemCtrl* item = nullptr;
    for (const auto& cell : game->nextPictureGridAdapter->Cells()) {
        if (cell->itemIndex != 0) continue;
        std::vector<PictureItemCtrl*> v;
        cell->root->GetComponentsInChildren<PictureItemCtrl>(v);
        // item stays null when no cell shows entry 0, and the assertion below stops the test
        // before it is used.
        if (!v.empty()) item = v[0];
    }
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->PictureNum(), 15);
    EXPECT_TRUE(item->adIcon->gameObject()->ActiveSelf());
    h->Tap(h->ScreenPointOf(item->gameObject()));
    h->Frames(1);
    EXPECT_TRUE(data->IsRewardedPicture(15));
    EXPECT_EQ(data->currentStageNum, 15);
    EXPECT_EQ(game->gameUISeq, 1);
}

}  // namespace
