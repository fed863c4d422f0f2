// A first start as the player sees it: title, load, main scene, a 3 x 3 picture played to its clear with the
// fingers, back to the main scene, the picture on the cleared page, and the 4 x 4 size open on the next visit.
#include "main_fixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "screens/CompleteListCtrl.h"
#include "screens/MainMenuCtrl.h"
#include "screens/PictureListCtrl.h"
#include "screens/TitleCtrl.h"

namespace {

using maintest::MainFixture;

// One continuous run in which each step needs the state left by the one before: the clear made
// here empties slot 1 of the first page, fills the cleared page and raises the open size. The data
// manager pointer is kept throughout, while main and the game's managers are fetched again after
// each scene change.
TEST_F(MainFixture, FirstStartPlaysAPictureAndFindsItClearedWithTheNextSizeOpen) {
    // Launch and Load are called directly because StartToMain also waits out the fade, and the
    // black panel could then no longer be seen active.
    Launch();
    h->Load(titlescene::kName);
    auto* title = h->FindComponent<TitleCtrl>("Canvas");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->verText->text, "VER " + engine::Device::AppVersion());
    // The scene's name alone is not enough: the wait also needs MainMgr's instance, which is read
    // right after it. It gives up after 900 frames.
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName && MainMgr::instance; }, 900));
    main = MainMgr::instance;
    ASSERT_NE(engine::Scenes::Find("DataMgr"), nullptr) << "the data manager outlives the title";
    DataMgr* d = DataMgr::instance;
    EXPECT_TRUE(d->isLoadComplete);
    h->Frames(2);
    EXPECT_EQ(d->currentScene, SCENE::Main);
    EXPECT_TRUE(main->blackPanel->gameObject()->ActiveSelf()) << "the main scene fades in from the title's black";
    h->Seconds(1.1);
    EXPECT_FALSE(main->blackPanel->gameObject()->ActiveSelf());

    // The first page, its tab selected, the list right under the header (nothing unfinished yet).
    EXPECT_EQ(main->currentMenu, Menu::Ing);
    EXPECT_FLOAT_EQ(main->contentParentRt->rect->anchoredPosition.x, 0);
    EXPECT_FALSE(main->_menuBtn[0]->button->interactable);
    EXPECT_TRUE(main->_menuBtn[1]->button->interactable);
    EXPECT_FALSE(main->ingListGroup->ActiveSelf());
    EXPECT_FLOAT_EQ(main->pictureListRt->rect->OffsetMax().y, -71.f);
    EXPECT_EQ(main->titleText->text, "Brindle Puzzle #500");
    EXPECT_FALSE(main->loadingPanel->ActiveSelf());

    // Picture 1, size 3 x 3, played to the clear through the fingers.
    h->Seconds(0.3);
    PictureItemCtrl* first = ListedPicture(main->pictureListRt, 1);
    ASSERT_NE(first, nullptr) << "picture 1 leads the list";
    h->Tap(h->ScreenPointOf(first->gameObject()));
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == gamescene::kName && GameMgr::instance; }, 60));
    EXPECT_EQ(d->currentStageNum, 1);
    EXPECT_EQ(d->currentGameMode, GameMode::Stage);
    EXPECT_EQ(d->ingGame, nullptr);
    h->Frames(3);
    GameMgr* game = GameMgr::instance;
    ASSERT_GE(game->_countBtn.size(), 2u);
    EXPECT_FALSE(game->_countBtn[0]->interactable) << "3 x 3 is chosen";
    // The step counts from 0 for 3 x 3, so the 1 expected near the end means 4 x 4 as well.
    EXPECT_EQ(d->OpenPuzzleCountStep(), 0) << "only 3 x 3 is open on a first start";
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
    EXPECT_EQ(BlockMgr::instance->blockCount, 9);
    // Solve also returns when it runs out of drags or finds no loose piece away from home, so its
    // count proves nothing and isClear decides.
    const int drags = Solve();
    ASSERT_TRUE(BlockMgr::instance->isClear) << "not solved after " << drags << " drags";
    // Moves and grade are taken while the game scene is still up, for comparison with the cleared
    // page after the board has been left.
    const int moves = BlockMgr::instance->MoveCount();
    const Grade grade = Common::GetGrade(moves, 9);

    // Home after the score board, without a fade.
    h->Seconds(2.5);
    ASSERT_TRUE(h->TapObject("exitBtn2"));
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName && MainMgr::instance; }, 120));
    main = MainMgr::instance;
    h->Frames(2);
    EXPECT_FALSE(main->blackPanel->gameObject()->ActiveSelf()) << "no fade when coming back from a game";
    EXPECT_EQ(main->currentMenu, Menu::Ing);
    EXPECT_EQ(ListedPicture(main->pictureListRt, 1), nullptr) << "a cleared picture leaves the list";

    // The cleared page shows picture 1 with its grade frame and piece count.
    sfx.clear();
    h->Tap(h->ScreenPointOf(main->_menuBtn[1]->gameObject()));
    h->Seconds(0.6);
    EXPECT_EQ(main->currentMenu, Menu::Complete);
    EXPECT_EQ(Count("Click"), 1);
    EXPECT_EQ(Count("Swipe"), 1);
    // Page n rests at -1080 * n, so Complete, page 1, is at -1080.
    EXPECT_NEAR(main->contentParentRt->rect->anchoredPosition.x, -1080.f, 0.01);
    EXPECT_FALSE(main->noCompleteText->ActiveSelf());
    PictureItemCtrl* cleared = ListedPicture(main->completeListCtrl->gameObject(), 1);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->blockText->text, "x9");
    // The grade follows from however many moves Solve needed, so either outcome is accepted as
    // long as the page agrees with it.
    if (grade == Grade::None) {
        EXPECT_FALSE(cleared->gradeBar->gameObject()->ActiveSelf());
    } else {
        ASSERT_TRUE(cleared->gradeBar->gameObject()->ActiveSelf());
        // Indexed by the grade's numeric value: the names must stay in the enum's order.
        const char* back[] = {"", "complete_ui_bronze_back", "complete_ui_silver_back", "complete_ui_gold_back"};
        ASSERT_NE(cleared->gradeBar->sprite, nullptr);
        EXPECT_EQ(cleared->gradeBar->sprite->name, back[static_cast<int>(grade)]) << moves << " moves";
    }
    EXPECT_TRUE(d->IsClearStage(1));

    // The next visit opens 4 x 4.
    h->Tap(h->ScreenPointOf(main->_menuBtn[0]->gameObject()));
    h->Seconds(0.6);
    PictureItemCtrl* second = ListedPicture(main->pictureListRt, 2);
    ASSERT_NE(second, nullptr);
    h->Tap(h->ScreenPointOf(second->gameObject()));
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == gamescene::kName && GameMgr::instance; }, 60));
    h->Seconds(0.5);
    EXPECT_EQ(d->OpenPuzzleCountStep(), 1);
    EXPECT_TRUE(GameMgr::instance->_countBtn[1]->interactable) << "4 x 4 can be chosen";
    ASSERT_TRUE(h->TapObject("countBtn1"));
    h->Frames(2);
    // 4 * 4 = 16 pieces: choosing a size changes the board at once, before the start button is
    // pressed.
    EXPECT_EQ(BlockMgr::instance->blockCount, 16);
}

}  // namespace
