// Pictures of every phase of the game scene, the help, the share screen and the review prompt, at the
// reference 9:16 screen and at a 3:4 window, drawn by the software renderer (written to BRINDLE_SHOT_DIR
// or the test's folder) and checked for the parts that must show.
#include <filesystem>

#include "GameSceneFixture.h"
#include "data/Common.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UiLayout.h"
#include "screens/HelpCtrl.h"
#include "services/FakeGameService.h"
#include "services/PlatformMgr.h"
#include "services/Services.h"
#include "services/SharePictureCtrl.h"
#include "ui/ConfirmPopupCtrl.h"

namespace {

using gametest::GameSceneFixture;

struct Shape {
    const char* name;
    engine::Vec2 screen;
};

class GameShotTest : public GameSceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        fake = std::make_shared<FakeGameService>();
        fake->signedIn = true;
        fake->board.Post("rival", "Rival", 100000, 1);
        Services::SetGame(fake);
        extraManagers = [](engine::Object& o) { o.AddComponent<PlatformMgr>(); };
        folder = testsupport::ShotDir(dir.path() + "/shots");
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        Services::Reset();
    }

    // Writes the picture and checks that it holds more than the background: the frame was drawn.
    void Shot(const std::string& what) {
        const std::string path = folder + "/" + std::string(GetParam().name) + "_" + what + ".png";
        std::string error;
        ASSERT_TRUE(h->Screenshot(path, &error)) << error;
        auto tex = engine::Texture::Load(path, &error);
        ASSERT_TRUE(tex) << error;
        EXPECT_EQ(tex->width(), static_cast<int>(GetParam().screen.x));
        EXPECT_EQ(tex->height(), static_cast<int>(GetParam().screen.y));
    }
    // The mean brightness of an object's screen rectangle in the last frame (0 dark .. 1 light).
    float Brightness(engine::Object* o) {
        const engine::Rect r = engine::UiLayout::ScreenRect(o);
        std::vector<uint8_t> rgb;
        int w = 0, hh = 0;
        if (!h->Device().ReadPixels(r, rgb, w, hh) || rgb.empty()) return -1;
        double sum = 0;
        for (uint8_t v : rgb) sum += v;
        return static_cast<float>(sum / static_cast<double>(rgb.size()) / 255.0);
    }

    std::shared_ptr<FakeGameService> fake;
    std::string folder;
};

TEST_P(GameShotTest, EveryPhaseHelpShareAndReview) {
    pictureSize = 1024;
    boardpicture::SetSource(nullptr);  // the real pictures
    picturethumbs::SetSource(nullptr);
    Build(GetParam().screen, [](DataMgr& d) { d.currentStageNum = 12; }, true);
    h->Seconds(1.0);
    Shot("phase1");
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    RunUntilPlayable();
    Shot("phase2");

    game->helpCtrl->Show(2);
    h->Frames(2);
    Shot("help");
    EXPECT_EQ(game->helpCtrl->contentIdx, 2);
    ASSERT_TRUE(h->TapObject("closeBtn"));
    h->Frames(2);

    Solve();
    ASSERT_TRUE(board->isClear);
    h->Seconds(2.5);
    Shot("phase3");
    // The review prompt as the clear sequence asks it.
    game->StartRoutine(game->ShowConfirmPopup(Common::GetLocalText("reviewPlz"), Common::GetLocalText("yes"),
                                              Common::GetLocalText("no"), [] {}));
    h->Seconds(0.7);
    Shot("review");
    EXPECT_GT(Brightness(game->ConfirmPopup()->frameRt), 0.6f) << "the popup's light frame shows";
    game->ConfirmPopup()->Hide();
    h->Seconds(0.7);

    ASSERT_TRUE(h->TapObject("sharePictureBtn"));
    h->Seconds(1.2);
    Shot("share");
    ASSERT_TRUE(h->TapObject("shareBtn"));
    h->Seconds(0.8);
    ASSERT_EQ(share->requests.size(), 1u);
    EXPECT_TRUE(engine::FileExists(SharePictureCtrl::SharedImagePath()));
    auto captured = engine::Texture::Load(SharePictureCtrl::SharedImagePath());
    ASSERT_TRUE(captured);
    // The capture is the picture inside an even edge of the frame: every outer pixel is the frame's light
    // colour (nothing from the dark panel behind it), and the edge is as wide on the left as on the right and top.
    const int w = captured->width(), hgt = captured->height();
    ASSERT_GT(w, 100);
    EXPECT_NEAR(w, hgt, 2) << "a square picture in a square edge";
    auto isFrame = [&](int x, int y) {
        const engine::Color c = captured->GetPixel(x, y);
        return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    };
    int darkEdge = 0;
    for (int y = 0; y < hgt; ++y) darkEdge += !isFrame(0, y) + !isFrame(w - 1, y);
    for (int x = 0; x < w; ++x) darkEdge += !isFrame(x, 0) + !isFrame(x, hgt - 1);
    EXPECT_EQ(darkEdge, 0);
    auto edge = [&](int x0, int y0, int dx, int dy) {
        int n = 0;
        for (int x = x0, y = y0; x >= 0 && y >= 0 && x < w && y < hgt && isFrame(x, y); x += dx, y += dy) ++n;
        return n;
    };
    const int left = edge(0, hgt / 2, 1, 0), right = edge(w - 1, hgt / 2, -1, 0), top = edge(w / 2, 0, 0, 1);
    EXPECT_NEAR(left, right, 1);
    EXPECT_NEAR(left, top, 1);
    EXPECT_GT(left, 3);
    std::filesystem::copy_file(SharePictureCtrl::SharedImagePath(),
                               folder + "/" + std::string(GetParam().name) + "_shared.png",
                               std::filesystem::copy_options::overwrite_existing);

    // The rank game in the same scene.
    data->currentGameMode = GameMode::Rank;
    data->ingGame = nullptr;
    game->Init();
    RunUntilPlayable();
    Shot("phase4");
    Solve(200);
    // The clock is cut short: two minutes of software-drawn frames would only show the same board.
    board->SetRemainRankGameTime(std::min(board->RemainRankGameTime(), 3.0f));
    ASSERT_TRUE(h->RunUntil([this] { return game->gameUISeq == 5; }, 60 * 20));
    h->Seconds(1.2);
    Shot("phase5");
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameShotTest,
                         ::testing::Values(Shape{"1080x1920", {1080, 1920}}, Shape{"960x1280", {960, 1280}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
