// The share screen: the capture rectangle, the flash, closing once, and the file written on every share.
#include "../screens/GameSceneFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "services/PlatformMgr.h"
#include "services/SharePictureCtrl.h"
#include "ui/ToastCtrl.h"
#include "data/Common.h"
#include <filesystem>

namespace {

using gametest::GameSceneFixture;

// One row of the capture test. In the first, x 55.3 rounds up to 56 and the margin 35.7 down to
// 35, so the left edge is 56 - 35 = 21. The right edge 994.7 becomes 994 + 35 = 1029, which makes
// the width 1008. The bottom edge is 1340 + 35 = 1375, less the top 366, hence a height of 1009.
// The row with margin -3 shows that a negative margin counts as none.
struct CaptureCase {
    engine::Rect picture;  // the picture as drawn, in screen pixels
    float margin;          // the frame's edge in pixels
    engine::Rect expect;
};
class CaptureRectTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureRectTest, ThePictureWithAnEvenWholePixelEdge) {
    const CaptureCase c = GetParam();
    const engine::Rect r = SharePictureCtrl::CaptureRect(c.picture, c.margin);
    EXPECT_FLOAT_EQ(r.x, c.expect.x);
    EXPECT_FLOAT_EQ(r.y, c.expect.y);
    EXPECT_FLOAT_EQ(r.width, c.expect.width);
    EXPECT_FLOAT_EQ(r.height, c.expect.height);
}

// The picture's edges rounded inwards to whole pixels, the margin rounded down and added on each side.
INSTANTIATE_TEST_SUITE_P(Screens, CaptureRectTest,
                         ::testing::Values(CaptureCase{{55.3f, 400.6f, 939.4f, 939.4f}, 35.7f, {21, 366, 1008, 1009}},
                                           CaptureCase{{27.5f, 200.25f, 470, 470}, 17.5f, {11, 184, 503, 503}},
                                           CaptureCase{{10, 10, 100, 100}, -3, {10, 10, 100, 100}}));

TEST(SharePictureSide, SquareInTheFrameLessTheMessageAndTheEdges) {
    // 1010 - 2 x 35 = 940 wide; 1317 - 250 - 70 = 997 high: the width decides.
    EXPECT_FLOAT_EQ(SharePictureCtrl::PictureSide({1010, 1317}), 940);
    // A short canvas's frame: 987.75 - 250 - 70 = 667.75.
    EXPECT_FLOAT_EQ(SharePictureCtrl::PictureSide({1010, 987.75f}), 667.75f);
    // Both sides come out negative, 50 - 70 = -20 and 100 - 320 = -220, and the result stops at 0.
    EXPECT_FLOAT_EQ(SharePictureCtrl::PictureSide({50, 100}), 0);
}

class ShareScreenTest : public GameSceneFixture {
protected:
    SharePictureCtrl* Open() {
        Build({1080, 1920}, [](DataMgr& d) { d.currentStageNum = 5; }, true);
        SharePictureCtrl* s = game->sharePictureCtrl;
        // Switching the object on is all it takes to open the screen; the flash starts from there.
        s->gameObject()->SetActive(true);
        return s;
    }
};

TEST_F(ShareScreenTest, OpensWithAFlashAndTheLocalisedMessage) {
    SharePictureCtrl* s = Open();
    EXPECT_TRUE(s->white->gameObject()->ActiveSelf());
    // The locker is on exactly as long as the flash here: both are checked on at the start and off
    // at 1.05 s.
    EXPECT_TRUE(s->backkeyLocker->ActiveSelf());
    EXPECT_EQ(s->input->text(), "I just finished this picture in Brindle Puzzle!");
    EXPECT_FLOAT_EQ(s->frameRt->rect->sizeDelta.y, 1317);
    h->Seconds(0.5);
    // Halfway through a fade of about a second; the tolerance of 0.05 leaves room for a few frames
    // of 1/60 s.
    EXPECT_NEAR(s->white->color.a, 0.5f, 0.05f);
    h->Seconds(0.55);
    EXPECT_FALSE(s->white->gameObject()->ActiveSelf());
    EXPECT_FALSE(s->backkeyLocker->ActiveSelf());
}

TEST_F(ShareScreenTest, CloseTwiceHidesOnce) {
    SharePictureCtrl* s = Open();
    // Longer than the flash, which is over by 1.05 s.
    h->Seconds(1.1);
    s->closeBtn->Click();
    h->Seconds(0.2);
    // Taken in the middle of the slide to the left, to compare with the position after the second
    // press.
    const float x = s->frameRt->rect->anchoredPosition.x;
    EXPECT_LT(x, 0);
    s->closeBtn->Click();  // the second press starts nothing new
    h->Frames(1);
    // A slide started afresh would not be further left one frame later.
    EXPECT_LT(s->frameRt->rect->anchoredPosition.x, x) << "the one slide goes on";
    h->Seconds(0.4);
    EXPECT_FALSE(s->gameObject()->ActiveSelf());
}

TEST_F(ShareScreenTest, EachShareWritesTheCaptureAgainAndHandsItToTheSheet) {
    SharePictureCtrl* s = Open();
    h->Seconds(1.1);
    ASSERT_TRUE(h->TapObject("shareBtn"));
    // The button goes off with the tap, so a second tap cannot start another share while this one
    // runs.
    EXPECT_FALSE(s->shareBtn->interactable);
    // The capture is not finished within the tap; the request is looked for two frames later.
    h->Frames(2);
    ASSERT_EQ(share->requests.size(), 1u);
    const ShareRequest& r = share->requests[0];
    EXPECT_EQ(r.filePath, SharePictureCtrl::SharedImagePath());
    EXPECT_EQ(r.subject, "Brindle Puzzle");
    EXPECT_EQ(r.text, s->input->text() + "\n" + Common::GetMarketUrl());
    auto tex = engine::Texture::Load(r.filePath);
    ASSERT_TRUE(tex);
    // The 940-unit picture sits at the top of the 1317-unit frame centred on the screen: x 70..1010 and
    // y 643.5..1583.5, so 35..1045 by 609..1618 with the 35-pixel edge.
    EXPECT_EQ(tex->width(), 1010);
    // One less than the width because the vertical edges fall on half pixels: 643.5 rounds up to
    // 644 and 1583.5 down to 1583, while 70 and 1010 are whole already.
    EXPECT_EQ(tex->height(), 1009);
    h->Seconds(1.1);
    EXPECT_FALSE(s->gameObject()->ActiveSelf());
    // With the first file gone, the check at the end can only find one that the second share
    // wrote.
    std::filesystem::remove(r.filePath);

    // Opening again must also make the share button usable, or the second request would not
    // arrive.
    s->gameObject()->SetActive(true);
    h->Seconds(1.1);
    ASSERT_TRUE(h->TapObject("shareBtn"));
    h->Frames(2);
    EXPECT_EQ(share->requests.size(), 2u);
    EXPECT_TRUE(engine::FileExists(SharePictureCtrl::SharedImagePath()));
}

TEST(DesktopShareSheet, SavesThePictureInTheShareFolder) {
    testsupport::TempDir dir;
    // The folder "out" is not made here, so sharing has to work when it does not exist yet.
    setenv("BRINDLE_SHARE_DIR", (dir.path() + "/out").c_str(), 1);
    EXPECT_EQ(DesktopShareSheet::ShareFolder(), dir.path() + "/out");
    const std::string src = dir.path() + "/in.png";
    auto tex = engine::Texture::Create(4, 4);
    ASSERT_TRUE(tex->SavePng(src));
    DesktopShareSheet sheet;
    sheet.Share({src, "Brindle Puzzle", "hello"});
    // Done before the next assertion, which would leave the test on failure and keep the variable
    // set for later ones.
    unsetenv("BRINDLE_SHARE_DIR");
    ASSERT_FALSE(sheet.lastSavedPath.empty());
    // rfind from position 0 returning 0 means "starts with"; the rest of the file name is left
    // open.
    EXPECT_EQ(sheet.lastSavedPath.rfind(dir.path() + "/out/brindle-", 0), 0u);
    EXPECT_TRUE(engine::FileExists(sheet.lastSavedPath));
}

TEST_F(ShareScreenTest, AShareTellsWhereThePictureWentAndThatTheTextIsOnTheClipboard) {
    SharePictureCtrl* s = Open();
    // What the recording sheet will report: where the picture went, and that the text was copied.
    // It must be set before the tap, as the notice is made from it.
    share->outcome = {"/home/player/Pictures/Brindle/brindle-1.png", true};
    h->Seconds(1.1);
    ASSERT_TRUE(h->TapObject("shareBtn"));
    h->Frames(3);
    ToastCtrl* toast = ToastCtrl::instance;
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->IsShown());
    EXPECT_EQ(toast->text->text,
              "Picture saved: /home/player/Pictures/Brindle/brindle-1.png\nThe message is on the clipboard.");
    // Long enough to read, then gone.
    h->Seconds(3.0);
    // Together with the check after the next wait, this puts the end of the notice between 3.0 and
    // 3.6 s from here.
    EXPECT_TRUE(toast->IsShown());
    h->Seconds(0.6);
    EXPECT_FALSE(toast->IsShown());
    (void)s;
}

TEST_F(ShareScreenTest, ASheetThatTellsNothingShowsNoNotice) {
    Open();
    // No path and no copied text leave nothing to say, so the toast must stay hidden.
    share->outcome = {};
    h->Seconds(1.1);
    ASSERT_TRUE(h->TapObject("shareBtn"));
    h->Frames(3);
    EXPECT_FALSE(ToastCtrl::instance->IsShown());
}

TEST_F(GameSceneFixture, BoastLooksOffUntilThereIsAScore) {
    // Must be set before Build, which adds the PlatformMgr that the lines below reach through its
    // instance.
    extraManagers = [](engine::Object& o) { o.AddComponent<PlatformMgr>(); };
    Build();
    game->SetGameUI(5);
    EXPECT_FALSE(game->boastBtn->interactable) << "no entry yet";
    PlatformMgr::instance->myRankInfo = RankInfo(0, "Ann", 0);
    // The button's state is worked out when the screen is set, so SetGameUI is repeated after each
    // change of the entry.
    game->SetGameUI(5);
    EXPECT_FALSE(game->boastBtn->interactable) << "no rank and no points";
    PlatformMgr::instance->myRankInfo = RankInfo(3, "Ann", 1200);
    game->SetGameUI(5);
    EXPECT_TRUE(game->boastBtn->interactable);
    // No path but a copied text: the notice must be the clipboard sentence alone, without an empty
    // line before it.
    share->outcome = {"", true};
    h->Tap(h->ScreenPointOf(game->boastBtn->gameObject()));
    ASSERT_EQ(share->requests.size(), 1u);
    h->Frames(2);
    ASSERT_NE(ToastCtrl::instance, nullptr);
    EXPECT_EQ(ToastCtrl::instance->text->text, "The message is on the clipboard.");
}

}  // namespace
