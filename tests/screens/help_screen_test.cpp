// The help screen: button turns with wrap-around, flicks, slow drags that settle or wrap, and ignored touches.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "screens/HelpCtrl.h"
#include "screens/UiFactory.h"

namespace {

// Runs the help alone on a canvas with an event system, without the game's scenes or data. Tests
// read the page from contentIdx, which changes as soon as a turn begins, and the strip's place
// from X(), which follows as it moves.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        h = std::make_unique<engine::Harness>();
        h->Build([this](engine::Scene&) {
            engine::BuildScope scope;
            engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
            engine::Object* canvas = uifactory::MakeCanvas("Canvas", 60, 0);
            help = HelpCtrl::Build(canvas);
        });
    }
    // Page n rests at -1080 * n, so page 2 is at -2160 and page 3 at -3240.
    float X() const { return help->contentParentRt->rect->anchoredPosition.x; }
    int Pages() const { return static_cast<int>(help->_content.size()); }
    std::unique_ptr<engine::Harness> h;
    // Not owned: the object belongs to the scene that h runs, so the pointer is good only as long
    // as h is.
    HelpCtrl* help = nullptr;
};

TEST_F(HelpTest, OpensOnTheAskedPageAndKeepsItForMinusOne) {
    help->Show(2);
    h->Frames(1);
    EXPECT_EQ(help->contentIdx, 2);
    EXPECT_FLOAT_EQ(X(), -2160);
    EXPECT_EQ(help->_dot[2]->sprite, uifactory::UiAtlas()->GetSprite("ui_help_select_on"));
    EXPECT_EQ(help->_dot[1]->sprite, uifactory::UiAtlas()->GetSprite("ui_help_select_off"));
    ASSERT_TRUE(h->TapObject("closeBtn"));
    EXPECT_FALSE(help->gameObject()->ActiveSelf());
    // The screen was closed on page 2, and -1 opens it again without choosing a page, so the index
    // must still be 2.
    help->Show(-1);
    EXPECT_EQ(help->contentIdx, 2);
    EXPECT_GE(Pages(), 6);
}

TEST_F(HelpTest, NextOnTheLastPageCrossesTheWholeStripToPageZero) {
    help->Show(Pages() - 1);
    h->Frames(1);
    ASSERT_TRUE(h->TapObject("nextBtn"));
    EXPECT_EQ(help->contentIdx, 0);
    EXPECT_TRUE(help->isIgnoreCheckTouch);
    // Distance over speed: the strip passes Pages() - 1 widths of 1080 at 4000 units a second, so
    // the time grows with the number of pages.
    const double t = 1080.0 * (Pages() - 1) / 4000.0;  // 1.35 s for six pages
    // Stopping 0.1 s early leaves about 400 units to go at an even speed, enough to catch the
    // strip in motion.
    h->Seconds(t - 0.1);
    EXPECT_LT(X(), -1.0f) << "still on its way";
    EXPECT_TRUE(help->isIgnoreCheckTouch) << "touches stay ignored while it moves";
    // A drag now is dropped.
    h->Drag({700, 900}, {200, 900}, 5);
    h->Seconds(0.3);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(help->isIgnoreCheckTouch);
    // A quick 500-pixel drag to the left would turn to page 1 if it were heeded, so an index of 0
    // shows that it was ignored.
    EXPECT_EQ(help->contentIdx, 0);
}

TEST_F(HelpTest, PrevOnPageZeroWrapsToTheLastPage) {
    help->Show(0);
    h->Frames(1);
    ASSERT_TRUE(h->TapObject("prevBtn"));
    EXPECT_EQ(help->contentIdx, Pages() - 1);
    h->Seconds(2);
    EXPECT_FLOAT_EQ(X(), -1080.f * (Pages() - 1));
}

TEST_F(HelpTest, FlickTurnsOnePageButNotPastTheLast) {
    help->Show(1);
    h->Frames(1);
    h->Drag({800, 900}, {300, 900}, 4);  // quick: 4 frames
    h->Seconds(0.5);
    EXPECT_EQ(help->contentIdx, 2);
    help->Show(Pages() - 1);
    h->Frames(1);
    // The same flick that turned page 1 to page 2 does nothing here: a flick doesn't wrap, unlike
    // the buttons and a slow drag.
    h->Drag({800, 900}, {300, 900}, 4);
    h->Seconds(0.5);
    EXPECT_EQ(help->contentIdx, Pages() - 1) << "a flick on the last page stays";
}

TEST_F(HelpTest, SlowDragPastTheLastPageWrapsToPageZero) {
    help->Show(Pages() - 1);
    h->Frames(1);
    // Slow (over 0.5 s of dragging) and more than half a page beyond the end.
    h->Drag({1000, 900}, {200, 900}, 60);
    h->Seconds(2);
    EXPECT_EQ(help->contentIdx, 0);
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(HelpTest, ShortDragSettlesBackOnTheSamePage) {
    help->Show(3);
    h->Frames(1);
    h->Drag({600, 900}, {510, 900}, 10);  // 90 pixels: never a drag
    h->Seconds(1);
    EXPECT_EQ(help->contentIdx, 3);
    EXPECT_FLOAT_EQ(X(), -3240);
    // This one is long enough to be a drag, but its 350 pixels stay under 540 and it is too slow
    // for a flick, so the strip goes back to page 3.
    h->Drag({600, 900}, {250, 900}, 60);  // slow and less than half a page
    h->Seconds(1);
    EXPECT_EQ(help->contentIdx, 3);
    EXPECT_FLOAT_EQ(X(), -3240);
}

}  // namespace
