// The share screen: the capture rectangle, the flash, closing once, and the file written on every share.
#include "../screens/GameSceneFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "services/SharePictureCtrl.h"
#include "data/Common.h"
#include <filesystem>

namespace {

using gametest::GameSceneFixture;

struct CaptureCase {
    engine::Vec2 screen;
    float frame;
    engine::Rect expect;
};
class CaptureRectTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureRectTest, CentredAndTruncatedToWholePixels) {
    const CaptureCase c = GetParam();
    const engine::Rect r = SharePictureCtrl::CaptureRect(c.screen, c.frame);
    EXPECT_FLOAT_EQ(r.width, c.expect.width);
    EXPECT_FLOAT_EQ(r.height, c.expect.height);
    EXPECT_FLOAT_EQ(r.x, c.expect.x);
    EXPECT_FLOAT_EQ(r.y, c.expect.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, CaptureRectTest,
                         ::testing::Values(CaptureCase{{1080, 1920}, 1317, {35, 364, 1010, 1192}},
                                           // 720 x 1010 / 1080 = 673.3: 673 pixels wide
                                           CaptureCase{{720, 1280}, 1317, {23.5f, 640 - 1192 * 673.f / 1010 / 2, 673,
                                                                           1192 * 673.f / 1010}}));

class ShareScreenTest : public GameSceneFixture {
protected:
    SharePictureCtrl* Open() {
        Build({1080, 1920}, [](DataMgr& d) { d.currentStageNum = 5; }, true);
        SharePictureCtrl* s = game->sharePictureCtrl;
        s->gameObject()->SetActive(true);
        return s;
    }
};

TEST_F(ShareScreenTest, OpensWithAFlashAndTheLocalisedMessage) {
    SharePictureCtrl* s = Open();
    EXPECT_TRUE(s->white->gameObject()->ActiveSelf());
    EXPECT_TRUE(s->backkeyLocker->ActiveSelf());
    EXPECT_EQ(s->input->text(), "I just finished this picture in Brindle Puzzle!");
    EXPECT_FLOAT_EQ(s->frameRt->rect->sizeDelta.y, 1317);
    h->Seconds(0.5);
    EXPECT_NEAR(s->white->color.a, 0.5f, 0.05f);
    h->Seconds(0.55);
    EXPECT_FALSE(s->white->gameObject()->ActiveSelf());
    EXPECT_FALSE(s->backkeyLocker->ActiveSelf());
}

TEST_F(ShareScreenTest, CloseTwiceHidesOnce) {
    SharePictureCtrl* s = Open();
    h->Seconds(1.1);
    s->closeBtn->Click();
    h->Seconds(0.2);
    const float x = s->frameRt->rect->anchoredPosition.x;
    EXPECT_LT(x, 0);
    s->closeBtn->Click();  // the second press starts nothing new
    h->Frames(1);
    EXPECT_LT(s->frameRt->rect->anchoredPosition.x, x) << "the one slide goes on";
    h->Seconds(0.4);
    EXPECT_FALSE(s->gameObject()->ActiveSelf());
}

TEST_F(ShareScreenTest, EachShareWritesTheCaptureAgainAndHandsItToTheSheet) {
    SharePictureCtrl* s = Open();
    h->Seconds(1.1);
    ASSERT_TRUE(h->TapObject("shareBtn"));
    EXPECT_FALSE(s->shareBtn->interactable);
    h->Frames(2);
    ASSERT_EQ(share->requests.size(), 1u);
    const ShareRequest& r = share->requests[0];
    EXPECT_EQ(r.filePath, SharePictureCtrl::SharedImagePath());
    EXPECT_EQ(r.subject, "Brindle Puzzle");
    EXPECT_EQ(r.text, s->input->text() + "\n" + Common::GetMarketUrl());
    auto tex = engine::Texture::Load(r.filePath);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 1010);
    EXPECT_EQ(tex->height(), 1192);
    h->Seconds(1.1);
    EXPECT_FALSE(s->gameObject()->ActiveSelf());
    std::filesystem::remove(r.filePath);

    s->gameObject()->SetActive(true);
    h->Seconds(1.1);
    ASSERT_TRUE(h->TapObject("shareBtn"));
    h->Frames(2);
    EXPECT_EQ(share->requests.size(), 2u);
    EXPECT_TRUE(engine::FileExists(SharePictureCtrl::SharedImagePath()));
}

TEST(DesktopShareSheet, SavesThePictureInTheShareFolder) {
    testsupport::TempDir dir;
    setenv("BRINDLE_SHARE_DIR", (dir.path() + "/out").c_str(), 1);
    EXPECT_EQ(DesktopShareSheet::ShareFolder(), dir.path() + "/out");
    const std::string src = dir.path() + "/in.png";
    auto tex = engine::Texture::Create(4, 4);
    ASSERT_TRUE(tex->SavePng(src));
    DesktopShareSheet sheet;
    sheet.Share({src, "Brindle Puzzle", "hello"});
    unsetenv("BRINDLE_SHARE_DIR");
    ASSERT_FALSE(sheet.lastSavedPath.empty());
    EXPECT_EQ(sheet.lastSavedPath.rfind(dir.path() + "/out/brindle-", 0), 0u);
    EXPECT_TRUE(engine::FileExists(sheet.lastSavedPath));
}

}  // namespace
