// The main scene's edges: flicks and slow drags of the page strip, vertical scrolls that never page, the tab bar,
// the unfinished row's room, the help page per tab and buttons that ignore a tap inside a drag.
#include "main_fixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"
#include "screens/HelpCtrl.h"
#include "screens/IngItemCtrl.h"
#include "screens/MainMenuCtrl.h"
#include "services/RankGridAdapter.h"
#include "services/RankListCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/SettingCtrl.h"

namespace {

using engine::Vec2;
using maintest::MainFixture;

class MainEdgeTest : public MainFixture {
protected:
    // Through its tab, as a player does (a tab sets the page for the touch that pressed it).
    void Show(Menu m) {
        if (main->currentMenu != m) h->Tap(h->ScreenPointOf(main->_menuBtn[static_cast<size_t>(m)]->gameObject()));
        h->Seconds(0.6);
        ASSERT_EQ(main->currentMenu, m);
    }
    float StripX() const { return main->contentParentRt->rect->anchoredPosition.x; }
    // Finger down at from, steps frames of equal moves to to, up.
    void Swipe(Vec2 from, Vec2 to, int steps) {
        h->Drag(from, to, steps);
        h->Frames(2);
    }
};

struct SwipeCase {
    Menu from;
    float dx;  // pixels, negative to the left
    int frames;
    Menu expected;
};

TEST_F(MainEdgeTest, FlicksTurnOnePageWithinTheStrip) {
    StartToMain();
    const SwipeCase cases[] = {
        {Menu::Complete, -300, 10, Menu::Versus},   // quick, to the left: the next page
        {Menu::Settings, -300, 10, Menu::Settings},  // no page after the last
        {Menu::Ing, 300, 10, Menu::Ing},             // no page before the first
        {Menu::Versus, 300, 10, Menu::Complete},     // to the right: the previous page
        {Menu::Complete, -150, 10, Menu::Complete},  // too short for a flick, and nearer its own page
    };
    for (const SwipeCase& c : cases) {
        Show(c.from);
        Swipe({540, 1100}, {540 + c.dx, 1100}, c.frames);
        h->Seconds(0.5);
        EXPECT_EQ(main->currentMenu, c.expected) << "from " << static_cast<int>(c.from) << " by " << c.dx;
        EXPECT_NEAR(StripX(), -1080.f * static_cast<float>(c.expected), 0.01);
    }
}

TEST_F(MainEdgeTest, SlowDragOf600UnitsSettlesOnTheNearestPage) {
    StartToMain();
    h->Press({1000, 1100});
    // 10 pixels a frame: the drag starts at 950 (past the threshold) and the strip follows from there.
    float x = 1000;
    while (x > 350) {
        x -= 10;
        h->MoveTo({x, 1100});
    }
    EXPECT_NEAR(StripX(), -600.f, 0.01) << "the strip follows the finger from where the drag began";
    EXPECT_FALSE(main->_listScroll[0]->draggable) << "the lists stop scrolling during a sideways drag";
    h->Release({x, 1100});
    h->Frames(2);
    EXPECT_EQ(main->currentMenu, Menu::Complete) << "480 units from Complete against 600 from Ing";
    h->Seconds(0.5);
    EXPECT_NEAR(StripX(), -1080.f, 0.01);
    EXPECT_TRUE(main->_listScroll[0]->draggable) << "the lists scroll again once the strip has settled";
}

TEST_F(MainEdgeTest, AVerticalStartScrollsAndNeverPagesWhateverFollows) {
    StartToMain();
    h->Press({540, 1000});
    h->MoveTo({540, 1000 + main->thresholdY + 5});
    EXPECT_TRUE(main->isDragY);
    for (int i = 1; i <= 10; ++i) h->MoveTo({540 - 60.f * static_cast<float>(i), 1040});
    EXPECT_FALSE(main->isDragX);
    EXPECT_FLOAT_EQ(StripX(), 0);
    h->Release({-60, 1040});
    h->Seconds(0.5);
    EXPECT_EQ(main->currentMenu, Menu::Ing);
}

TEST_F(MainEdgeTest, TabsChangeThePageAndTheSelectedTabDoesNothing) {
    StartToMain();
    sfx.clear();
    h->Tap(h->ScreenPointOf(main->_menuBtn[2]->gameObject()));
    EXPECT_EQ(Count("Click"), 1);
    EXPECT_EQ(Count("Swipe"), 1);
    EXPECT_EQ(main->currentMenu, Menu::Versus);
    EXPECT_EQ(DataMgr::instance->currentMenu, Menu::Versus) << "remembered for the next visit";
    EXPECT_FALSE(main->_menuBtn[2]->button->interactable);
    h->Seconds(0.3);  // a full page takes 0.27 s; two pages 0.54 s
    EXPECT_GT(StripX(), -2160.f);
    h->Seconds(0.3);
    EXPECT_NEAR(StripX(), -2160.f, 0.01);
    sfx.clear();
    h->Tap(h->ScreenPointOf(main->_menuBtn[2]->gameObject()));
    h->Seconds(0.3);
    EXPECT_TRUE(sfx.empty());
    EXPECT_EQ(main->currentMenu, Menu::Versus);
}

TEST_F(MainEdgeTest, TheRememberedPageOpensWithoutAnimation) {
    StartToMain();
    DataMgr::instance->currentMenu = Menu::Settings;
    engine::Scenes::Load(mainscene::kName);
    h->Frames(3);
    main = MainMgr::instance;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->currentMenu, Menu::Settings);
    EXPECT_FLOAT_EQ(StripX(), -3240.f);
    EXPECT_FALSE(main->blackPanel->gameObject()->ActiveSelf()) << "only the title's arrival fades";
}

TEST_F(MainEdgeTest, TheUnfinishedRowTakesItsRoomOnlyWhenThereIsOne) {
    StartToMain();
    EXPECT_FLOAT_EQ(main->pictureListRt->rect->OffsetMax().y, -71.f);
    EXPECT_FALSE(main->ingText->ActiveSelf());
    auto rec = std::make_shared<IngStageInfo>();
    rec->imageNum = 5;
    rec->progress = 0.374f;
    rec->_block.emplace();
    for (int i = 0; i < 9; ++i) rec->_block->Add(std::make_shared<IngBlockInfo>(i % 3, i / 3, i % 3, i / 3));
    DataMgr::instance->ingData._list.Add(rec);
    main->SetIngInfo();
    EXPECT_FLOAT_EQ(main->pictureListRt->rect->OffsetMax().y, -519.5f);
    EXPECT_FLOAT_EQ(main->pictureListRt->rect->OffsetMin().y, 0.f) << "only the top edge moves";
    EXPECT_TRUE(main->ingListGroup->ActiveSelf());
    EXPECT_TRUE(main->ingText->ActiveSelf());
    ASSERT_EQ(main->_ingItem.size(), static_cast<size_t>(mainscene::kIngSlots));
    EXPECT_TRUE(main->_ingItem[0]->gameObject()->ActiveSelf());
    EXPECT_FALSE(main->_ingItem[1]->gameObject()->ActiveSelf());
    EXPECT_FALSE(main->_ingItem[2]->gameObject()->ActiveSelf());
}

TEST_F(MainEdgeTest, HelpOpensOnThePageOfTheTab) {
    StartToMain();
    // Each tab's own page, read by the page's title in the shipped English texts.
    const std::pair<Menu, const char*> cases[] = {{Menu::Ing, "Drag and swap"},
                                                  {Menu::Complete, "Moves and grades"},
                                                  {Menu::Versus, "Rank Game"},
                                                  {Menu::Settings, "Settings and cloud save"},
                                                  {Menu::Versus, "Rank Game"}};
    for (auto [menu, title] : cases) {
        Show(menu);
        ASSERT_TRUE(h->TapObject("helpBtn"));
        h->Frames(2);
        ASSERT_TRUE(main->helpCtrl->gameObject()->ActiveSelf());
        const int page = main->helpCtrl->contentIdx;
        engine::Object* shown = main->helpCtrl->_content[static_cast<size_t>(page)];
        std::vector<engine::Text*> labels;
        shown->GetComponentsInChildren<engine::Text>(labels);
        bool found = false;
        for (engine::Text* t : labels) found = found || t->text == title;
        EXPECT_TRUE(found) << "page " << page << " opened from tab " << static_cast<int>(menu) << ", wanted " << title;
        if (menu == Menu::Settings) {
            // While the help is open the strip ignores the fingers.
            Swipe({900, 1100}, {300, 1100}, 10);
            EXPECT_FLOAT_EQ(StripX(), -3240.f);
        }
        main->helpCtrl->gameObject()->SetActive(false);
    }
}

TEST_F(MainEdgeTest, ButtonsIgnoreATapThatIsPartOfADrag) {
    StartToMain();
    Show(Menu::Versus);
    const Vec2 rank = h->ScreenPointOf(main->startRankGameBtn->gameObject());
    h->Press(rank);
    h->MoveTo(rank + Vec2{-120, 0});
    h->MoveTo(rank);
    h->Release(rank);
    h->Frames(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), mainscene::kName) << "a drag over the rank button starts no game";
    EXPECT_EQ(main->currentMenu, Menu::Versus);

    Show(Menu::Settings);
    const bool soundOn = DataMgr::instance->IsSoundOn();
    const Vec2 sound = h->ScreenPointOf(main->settingCtrl->soundBtn->gameObject());
    h->Press(sound);
    h->MoveTo(sound + Vec2{-120, 0});
    h->MoveTo(sound);
    h->Release(sound);
    h->Frames(3);
    EXPECT_EQ(DataMgr::instance->IsSoundOn(), soundOn);

    // A plain tap works.
    h->Tap(sound);
    h->Frames(2);
    EXPECT_NE(DataMgr::instance->IsSoundOn(), soundOn);
    h->Seconds(0.5);
    Show(Menu::Versus);
    h->Tap(rank);
    h->Frames(2);
    EXPECT_EQ(engine::Scenes::ActiveName(), gamescene::kName);
    EXPECT_EQ(DataMgr::instance->currentGameMode, GameMode::Rank);
}

TEST_F(MainEdgeTest, BackKeyWithNothingOpenAsksToQuit) {
    StartToMain();
    h->Back();
    h->Frames(2);
    ASSERT_TRUE(main->confirmPopupCtrl->gameObject()->ActiveSelf());
    EXPECT_EQ(main->confirmPopupCtrl->text->text, Common::GetLocalText("askExit"));
    // Touches are dropped while the question is open.
    Swipe({900, 1100}, {300, 1100}, 10);
    EXPECT_FLOAT_EQ(StripX(), 0);
}

TEST_F(MainEdgeTest, TallScreensShowTheWholePageWidth) {
    for (Vec2 screen : {Vec2{540, 1170}, Vec2{540, 1200}}) {
        StartToMain(screen);
        // The header's help button and the outer tabs are inside the screen, not cut off at the sides.
        for (engine::Object* o : {main->helpBtn->gameObject(), main->_menuBtn.front()->gameObject(),
                                  main->_menuBtn.back()->gameObject()}) {
            const engine::Rect r = engine::UiLayout::ScreenRect(o);
            EXPECT_GE(r.x, -0.5f) << o->name << " at " << screen.y;
            EXPECT_LE(r.xMax(), screen.x + 0.5f) << o->name << " at " << screen.y;
        }
    }
}

TEST_F(MainEdgeTest, OnAShortScreenTheSettingsPageScrollsToItsLastSections) {
    const Vec2 screen{768, 1024};
    StartToMain(screen);
    Show(Menu::Settings);
    engine::Object* viewport = main->settingCtrl->scroll->viewport;
    const engine::Rect view = engine::UiLayout::ScreenRect(viewport);
    engine::Object* saved = main->settingCtrl->savedDataText->gameObject();
    engine::Object* last = main->settingCtrl->_contentRt.back();
    ASSERT_TRUE(last->ActiveInHierarchy()) << "the shipped bundle lists other games";
    EXPECT_LT(engine::UiLayout::ScreenRect(last).y, view.y) << "the page is taller than its view here";
    // A drag up the page brings the bottom of the last section into view.
    for (int i = 0; i < 3; ++i) {
        Swipe({screen.x / 2, view.y + 80}, {screen.x / 2, view.yMax() - 40}, 12);
        h->Seconds(0.8);
    }
    const engine::Rect shown = engine::UiLayout::ScreenRect(last);
    EXPECT_GE(shown.y, view.y - 1) << "the other games are still under the tab bar";
    EXPECT_TRUE(view.Contains(engine::UiLayout::ScreenCenter(saved)));
    EXPECT_EQ(main->currentMenu, Menu::Settings);
}

TEST_F(MainEdgeTest, TheLeaderboardScrollsToItsLastRowByDragAndByWheel) {
    const Vec2 screen{540, 960};
    StartToMain(screen);
    Show(Menu::Versus);
    engine::ScrollRect* scroll = main->rankListCtrl->gridAdapter->scrollRect;
    ASSERT_NE(scroll, nullptr);
    const engine::Rect view = engine::UiLayout::ScreenRect(scroll->gameObject());
    // An empty board is 20 rows of "---", more than the page shows.
    ASSERT_GT(scroll->ContentBounds().height, scroll->ViewBounds().height + 100);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-3) << "the list opens at its top";
    // Drags that start between the row texts carry the list up to its end.
    for (int i = 0; i < 6; ++i) {
        Swipe({screen.x * 0.45f, view.y + 30}, {screen.x * 0.45f, view.yMax() - 10}, 10);
        h->Seconds(0.5);
    }
    h->Seconds(1.0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-3) << "the last row is not reached";
    EXPECT_EQ(main->currentMenu, Menu::Versus);
    // The wheel turned up over the list brings it back to the top, and no further.
    for (int i = 0; i < 30; ++i) {
        engine::Input::Wheel(view.center(), 1);
        h->Frames(1);
    }
    h->Seconds(0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-3);
    // One notch down moves it by the wheel's step.
    const float before = scroll->content->rect->anchoredPosition.y;
    engine::Input::Wheel(view.center(), -1);
    h->Frames(2);
    EXPECT_NEAR(scroll->content->rect->anchoredPosition.y - before, scroll->scrollSensitivity, 0.5f);
}

TEST_F(MainEdgeTest, ANoticesOneButtonWearsTheConfirmLookSoItsLabelReads) {
    StartToMain();
    Show(Menu::Settings);
    ConfirmPopupCtrl* q = main->confirmPopupCtrl;
    auto face = [](engine::Button* b) { return dynamic_cast<engine::Image*>(b->targetGraphic); };
    const auto cancelSprite = face(q->cancelBtn)->sprite;
    h->Tap(h->ScreenPointOf(main->settingCtrl->loadBtn->gameObject()));
    ASSERT_TRUE(h->RunUntil([q] { return q->gameObject()->ActiveSelf(); }, 30));
    h->Seconds(0.6);
    ASSERT_TRUE(q->IsSingleButton()) << "no cloud save: a notice";
    EXPECT_EQ(q->text->text, Common::GetLocalText("noLoad"));
    // The white confirm label sits on the confirm button's coloured face, not on the white cancel face.
    EXPECT_EQ(face(q->cancelBtn)->sprite, face(q->confirmBtn)->sprite);
    EXPECT_EQ(face(q->cancelBtn)->color, face(q->confirmBtn)->color);
    EXPECT_EQ(q->cancelText->color, q->confirmText->color);
    EXPECT_NE(face(q->cancelBtn)->sprite, cancelSprite);
    h->Tap(h->ScreenPointOf(q->cancelBtn->gameObject()));
    ASSERT_TRUE(h->RunUntil([q] { return !q->gameObject()->ActiveSelf(); }, 60));
    // A question afterwards has its own cancel look back.
    q->Show("q", "yes", "no", nullptr);
    ASSERT_TRUE(h->RunUntil([q] { return q->gameObject()->ActiveSelf(); }, 30));
    EXPECT_EQ(face(q->cancelBtn)->sprite, cancelSprite);
    EXPECT_NE(q->cancelText->color, q->confirmText->color);
}

}  // namespace
