// The title scene: the loading image's steps, at least half a second before a one-second fade, no second load
// when re-entered, the version text.
#include "main_fixture.h"

#include "engine/ui/Image.h"
#include "screens/ProgressCtrl.h"
#include "screens/TitleCtrl.h"
#include "screens/UiFactory.h"

namespace {

using maintest::MainFixture;

TEST(TitleText, VersionIsPrefixed) { EXPECT_EQ(TitleCtrl::VersionText("1.2.3"), "VER 1.2.3"); }

TEST_F(MainFixture, TitleFadesHalfASecondAfterTheLoadAndOpensTheMainSceneASecondLater) {
    Launch();
    h->Load(titlescene::kName);
    auto* title = h->FindComponent<TitleCtrl>("Canvas");
    ASSERT_NE(title, nullptr);
    // From the end of the load (which starts the main scene's load) to the fade: 30 frames; then 60 to the switch.
    ASSERT_TRUE(h->RunUntil([] { return DataMgr::instance && DataMgr::instance->isLoadComplete; }, 300));
    int untilFade = 0;
    while (title->blackPanel->color.a == 0 && untilFade < 120) {
        h->Frames(1);
        ++untilFade;
    }
    EXPECT_GE(untilFade, 29);
    EXPECT_LE(untilFade, 31);
    const float r = title->loadingImgRt->transform.localRotationZ;
    EXPECT_GT(r, 0.f) << "the loading image turns";
    EXPECT_FLOAT_EQ(std::fmod(r, 30.f), 0.f) << "in whole steps of 30 degrees";
    int untilMain = 0;
    while (engine::Scenes::ActiveName() != mainscene::kName && untilMain < 120) {
        h->Frames(1);
        ++untilMain;
    }
    EXPECT_GE(untilMain, 59);
    EXPECT_LE(untilMain, 62);
    EXPECT_EQ(engine::Scenes::ActiveName(), mainscene::kName);
}

TEST_F(MainFixture, ReenteringTheTitleWithLoadedDataGoesStraightOn) {
    StartToMain();
    // A load would read the settings again: a changed preference shows whether it ran.
    engine::Prefs::SetInt("isSoundOn", 0);
    engine::Scenes::Load(titlescene::kName);
    h->Frames(3);
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName; }, 200));
    EXPECT_TRUE(DataMgr::instance->isSoundOn) << "no data was loaded again";
}

TEST(ProgressTurn, RestartsFromZeroOnEachActivation) {
    engine::Harness h;
    ProgressCtrl* p = nullptr;
    h.Build([&](engine::Scene&) {
        engine::BuildScope scope;
        p = ProgressCtrl::Build(uifactory::MakeCanvas("Canvas", 0, 0), "busy", {}, 100);
    });
    h.Frames(7);  // the two frames of Build and 7 more: 0.15 s less one frame
    EXPECT_FLOAT_EQ(p->imageRt->transform.localRotationZ, 0.f);
    h.Frames(1);
    EXPECT_FLOAT_EQ(p->imageRt->transform.localRotationZ, 30.f);
    h.Frames(9);
    EXPECT_FLOAT_EQ(p->imageRt->transform.localRotationZ, 60.f) << "12 steps make a turn in 1.8 s";
    p->gameObject()->SetActive(false);
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(p->imageRt->transform.localRotationZ, 60.f) << "keeps its last angle while off";
    p->gameObject()->SetActive(true);
    h.Seconds(0.16);
    EXPECT_FLOAT_EQ(p->imageRt->transform.localRotationZ, 30.f);
}

}  // namespace
