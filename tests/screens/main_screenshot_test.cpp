// Pictures of the title, the four pages, the language popup and the game scene's settings popup, in English and
// Korean, at 9:16 and 3:4, for looking at. Written to $BRINDLE_SHOT_DIR (or a temporary folder); each must be a PNG.

#include "main_fixture.h"

#include "screens/MainMenuCtrl.h"
#include "ui/LanguagePopupCtrl.h"
#include "ui/SettingCtrl.h"
#include "ui/SettingPopupCtrl.h"

namespace {

using maintest::MainFixture;

// Walks one run of the app from the title through the main scene's pages to the game scene's
// settings popup and saves a picture at each stop, once for every row of the list at the bottom.
// The stops form one path: a tap goes to an object of the scene that has just opened, so each wait
// must succeed before the test goes on. A row's tag ends its picture names, so two rows with the
// same tag would write to the same names.
struct ShotCase {
    engine::Vec2 screen;
    const char* language;  // the stored name, as --lang writes it
    const char* tag;
};

class MainScreenshotTest : public MainFixture, public ::testing::WithParamInterface<ShotCase> {
protected:
    void Shot(const std::string& name) { SaveShot(name + "_" + GetParam().tag); }
};

TEST_P(MainScreenshotTest, EveryScreen) {
    const ShotCase c = GetParam();
    engine::Paths::EnsureDir(ShotDir());
    Launch(c.screen, true);
    // Stored before the title scene loads, so that its pictures already have the row's language to
    // go by.
    engine::Prefs::SetString("language", c.language);
    h->Load(titlescene::kName);
    ASSERT_TRUE(h->RunUntil([] { return DataMgr::instance && DataMgr::instance->isLoadComplete; }, 300));
    h->Frames(6);
    Shot("title");
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName && MainMgr::instance; }, 600));
    main = MainMgr::instance;
    h->Seconds(1.5);
    const char* pages[] = {"page_ing", "page_complete", "page_versus", "page_settings"};
    for (int i = 0; i < 4; ++i) {
        // The first page is taken as the main scene opens it; pages 1 to 3 need a tap on their
        // menu button.
        if (i > 0) h->Tap(h->ScreenPointOf(main->_menuBtn[static_cast<size_t>(i)]->gameObject()));
        h->Seconds(0.8);
        Shot(pages[i]);
    }
    h->Tap(h->ScreenPointOf(main->settingCtrl->languageBtn->gameObject()));
    h->Seconds(0.8);
    ASSERT_TRUE(main->settingCtrl->languagePopupCtrl->gameObject()->ActiveSelf());
    Shot("language_popup");

    DataMgr::instance->currentStageNum = 3;
    engine::Scenes::Load(gamescene::kName);
    ASSERT_TRUE(h->RunUntil([] { return GameMgr::instance != nullptr; }, 30));
    h->Seconds(0.5);
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    // The settings button is tapped once touches are allowed, which comes some time after the
    // start button.
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
    ASSERT_TRUE(h->TapObject("settingBtn"));
    h->Seconds(0.8);
    auto* popup = dynamic_cast<SettingPopupCtrl*>(GameMgr::instance->settingPopupCtrl);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject()->ActiveSelf());
    Shot("game_settings_popup");
}

// GoogleTest accepts letters, digits and underscores in these names and needs them unique, hence
// 9x16 and not 9:16.
INSTANTIATE_TEST_SUITE_P(Shapes, MainScreenshotTest,
                         ::testing::Values(ShotCase{{540, 960}, "English", "en_9x16"},
                                           ShotCase{{720, 960}, "English", "en_3x4"},
                                           ShotCase{{540, 1170}, "English", "en_9x19"},
                                           ShotCase{{540, 960}, "Korean", "ko_9x16"},
                                           ShotCase{{720, 960}, "Korean", "ko_3x4"}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
