// A reward picture tapped on the main scene's list is paid for and starts in the game scene.
#include "main_fixture.h"

#include "screens/PictureListCtrl.h"
#include "screens/TitleCtrl.h"

namespace {

using maintest::MainFixture;

// Regression: the reward was recorded but the main scene never started the picture ("cannot start a picture").
TEST_F(MainFixture, ARewardPictureTappedOnTheMainSceneStartsThatPicture) {
    Launch();
    h->Load(titlescene::kName);
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName && MainMgr::instance; }, 900));
    h->Seconds(1.5);
    DataMgr* d = DataMgr::instance;
    const int reward = d->lockStart + d->adPerPicture + 1;  // the first picture of the list that needs a reward
    ASSERT_FALSE(d->IsRewardedPicture(reward));
    // Scroll the list up until the picture is well inside the view, then tap it.
    PictureItemCtrl* item = nullptr;
    for (int i = 0; i < 6 && !item; ++i) {
        item = ListedPicture(MainMgr::instance->pictureListRt, reward);
        if (item && h->ScreenPointOf(item->gameObject()).y > h->screen().y * 0.3f) break;
        item = nullptr;
        h->Drag({540, 700}, {540, 1100}, 12);
        h->Seconds(1.0);
    }
    ASSERT_NE(item, nullptr) << "picture " << reward << " never came into view";
    const int errors = engine::Log::Count(engine::LogType::Error);
    h->Tap(h->ScreenPointOf(item->gameObject()));
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == gamescene::kName && GameMgr::instance; }, 120));
    EXPECT_EQ(d->currentStageNum, reward);
    EXPECT_TRUE(d->IsRewardedPicture(reward));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), errors);
}

}  // namespace
