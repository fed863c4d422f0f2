// Faults found by walking the settings screens and the direct starts: other-game icons on the main settings page,
// the language list's opening position, the game popup's doubled title, and labels of a directly started scene.
#include <cstdlib>

#include "flow_fixture.h"

#include "data/LocalFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"
#include "services/MoreGamePopupCtrl.h"
#include "services/SharePictureCtrl.h"
#include "services/CloudSave.h"
#include "services/MoreGameCtrl.h"
#include "ui/ChoiceBtnCtrl.h"
#include "ui/LanguagePopupCtrl.h"
#include "ui/SettingPopupCtrl.h"
#include "ui/SettingToggleCtrl.h"

namespace {

using flowtest::FlowFixture;

// The test names in this class state the wrong behaviour and the bodies assert the right one, so a
// passing test means its name does not hold. The helpers work on the current scene through h, main
// and GameMgr::instance, so a scene must be loaded before they are used.
class SettingsFlowTest : public FlowFixture {
protected:
    // Pictures for looking at, only when $BRINDLE_SHOT_DIR names a folder.
    void Shot(const std::string& name) {
        // With no folder the call ends here, so an ordinary run creates no directory and cannot
        // fail on a screenshot.
        const std::string folder = testsupport::ShotDir();
        if (folder.empty()) return;
        engine::Paths::EnsureDir(folder);
        std::string error;
        EXPECT_TRUE(h->Screenshot(folder + "/" + name + ".png", &error)) << error;
    }
    // True exactly when Shot writes files. The tests pass it to their start call, so both follow
    // the one setting.
    static bool Software() { return !testsupport::ShotDir().empty(); }
    // Every other-game entry of a settings screen shows its game's icon.
    static void ExpectIcons(SettingCtrl* s) {
        // A failed ASSERT in here returns from this helper only; the calling test goes on with its
        // next line.
        const auto entries = MoreGameCtrl::Entries();
        ASSERT_EQ(entries.size(), 3u) << "the shipped bundle holds three games";
        EXPECT_TRUE(s->_contentRt.back()->ActiveSelf());
        std::vector<PictureItemCtrl*> items;
        s->moreGameParent->GetComponentsInChildren<PictureItemCtrl>(items);
        ASSERT_EQ(items.size(), entries.size());
        // Items and entries are paired by index, so the page must list the games in the order of
        // MoreGameCtrl::Entries. The null check comes first because two missing sprites would
        // compare equal and pass.
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_NE(items[i]->pictureImg->sprite, nullptr) << "entry " << i << " is an empty box";
            EXPECT_EQ(items[i]->pictureImg->sprite, entries[i]->sprite) << "entry " << i;
        }
    }
    // A button without a "pieces" child gives "(no line)", so the comparison fails with a readable
    // text instead of following a null pointer.
    std::string PiecesLine(size_t i) const {
        engine::Object* o = GameMgr::instance->_countBtn[i]->gameObject()->FindChild("pieces");
        return o ? o->GetComponent<engine::Text>()->text : "(no line)";
    }
    // The template is read at the time of the call. A string built before a language change
    // therefore no longer fits the screen after it.
    static std::string Pieces(int n) { return LocalFormat::Format(Common::GetLocalText("pieces"), {n}); }
};

TEST_F(SettingsFlowTest, MainSettingsPageShowedOtherGamesAsEmptyBoxesWhenSetUpWhileTheTitleWasCurrent) {
    StartToMain({540, 960}, Software());
    OpenPage(Menu::Settings);
    ExpectIcons(main->settingCtrl);
    Shot("main_settings_page");

    // Tapping an entry still opens the other-games popup of this scene.
    std::vector<PictureItemCtrl*> items;
    main->settingCtrl->moreGameParent->GetComponentsInChildren<PictureItemCtrl>(items);
    ASSERT_FALSE(items.empty());
    TapOn(items[0]);
    h->Seconds(0.6);
    EXPECT_TRUE(main->moreGamePopupCtrl->gameObject()->ActiveSelf());
}

TEST_F(SettingsFlowTest, MainSceneStartedDirectlySetUpItsSettingsPageBeforeTheDataWasLoaded) {
    // As `brindle --scene MainScene`: no title, the scene makes the data manager itself.
    engine::Prefs::SetInt("isSoundOn", 0);
    Launch();
    // Written again between Launch and Load, so the value is in place when the scene reads it,
    // whatever Launch did to the preferences.
    engine::Prefs::SetInt("isSoundOn", 0);
    h->Load(mainscene::kName);
    // All three conditions are needed: the data manager may exist while its load is still running.
    // Only then is main set, by hand, as StartToMain is not used here.
    ASSERT_TRUE(h->RunUntil([] { return MainMgr::instance && DataMgr::instance && DataMgr::instance->isLoadComplete; }, 600));
    main = MainMgr::instance;
    h->Seconds(1.2);
    SettingCtrl* s = main->settingCtrl;
    ASSERT_TRUE(s->isInit);
    OpenPage(Menu::Settings);
    ExpectIcons(s);
    // Sound was stored as 0, so the handle must rest at its off position; a handle left where the
    // prefab put it would fail here.
    EXPECT_NEAR(s->soundToggle->handleRt->rect->anchoredPosition.x, s->soundToggle->pos_off.x, 0.01)
        << "the switch shows the stored setting";
    EXPECT_EQ(s->languageText->text, "English");
}

// The name becomes the test's suffix and part of the picture's file name. It must be unique and
// hold only letters, digits or underscores.
struct ScrollCase {
    SystemLanguage language;
    const char* name;
};

// The parameter comes through WithParamInterface because SettingsFlowTest already brings the test
// base class; TestWithParam would add a second one.
class LanguageScrollTest : public SettingsFlowTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(LanguageScrollTest, LanguagePopupOpenedAtTheTopInsteadOfAtTheChosenLanguage) {
    StartToMain({540, 960}, Software());
    // The language is set before the popup opens and the test never scrolls, so the popup itself
    // has to bring the entry into view.
    DataMgr::instance->Language(GetParam().language);
    OpenPage(Menu::Settings);
    TapOn(main->settingCtrl->languageBtn);
    h->Seconds(0.8);
    LanguagePopupCtrl* popup = main->settingCtrl->languagePopupCtrl;
    ASSERT_TRUE(popup->gameObject()->ActiveSelf());
    ChoiceBtnCtrl* chosen = nullptr;
    // _language and _choiceBtn run in parallel: the button at index i chooses the language at
    // index i. A language missing from the list leaves chosen null and ends the test below.
    for (size_t i = 0; i < popup->_language.size(); ++i)
        if (popup->_language[i] == GetParam().language) chosen = popup->_choiceBtn[i];
    ASSERT_NE(chosen, nullptr);
    // Both rectangles are in screen coordinates with y growing upwards, so y is the lower edge and
    // yMax() the upper one. Half a unit of slack absorbs rounding.
    const engine::Rect view = engine::UiLayout::ScreenRect(popup->scroll->viewport);
    const engine::Rect entry = engine::UiLayout::ScreenRect(chosen->gameObject());
    EXPECT_GE(entry.y, view.y - 0.5f) << "the chosen entry is below the view";
    EXPECT_LE(entry.yMax(), view.yMax() + 0.5f) << "the chosen entry is above the view";
    // The list never opens past its ends.
    const float offset = popup->contentRt->rect->anchoredPosition.y;
    // Offset 0 shows the top of the list. The largest offset is the content height less the view
    // height: content 1000 high in a view of 600 may move by 400 at most.
    EXPECT_GE(offset, 0.f);
    EXPECT_LE(offset, popup->contentRt->rect->sizeDelta.y - popup->scroll->ViewBounds().height + 0.5f);
    // Tapping the entry in view chooses it.
    TapOn(chosen->button);
    // Confirm is not tapped, so this reads the popup's own choice, not the language kept by the
    // data manager.
    EXPECT_EQ(popup->choiceLanguage, GetParam().language);
    Shot(std::string("language_popup_") + GetParam().name);
}

// The first and last entries press against the two ends of the offset range; the other two need a
// position in between.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageScrollTest,
                         ::testing::Values(ScrollCase{SystemLanguage::Czech, "first"},
                                           ScrollCase{SystemLanguage::Korean, "middle"},
                                           ScrollCase{SystemLanguage::Vietnamese, "lower"},
                                           ScrollCase{SystemLanguage::Hin, "last"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFlowTest, GameSettingsPopupRepeatedItsSettingsTitleAsTheFirstCaption) {
    StartToMain({540, 960}, Software());
    EXPECT_TRUE(main->settingCtrl->_contentRt.front()->FindChild("title")->ActiveSelf())
        << "the main page keeps its caption under the scene's title";
    h->Seconds(0.3);
    TapOn(ListedPicture(main->pictureListRt, 3));
    ASSERT_TRUE(h->RunUntil([] { return GameMgr::instance && engine::Scenes::ActiveName() == gamescene::kName; }, 60));
    h->Frames(3);
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    // Start deals the pieces first, so the settings button is tapped only once the board accepts
    // touches.
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
    ASSERT_TRUE(h->TapObject("settingBtn"));
    h->Seconds(0.8);
    auto* popup = dynamic_cast<SettingPopupCtrl*>(GameMgr::instance->settingPopupCtrl);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject()->ActiveSelf());
    engine::Object* caption = popup->settingCtrl->_contentRt.front()->FindChild("title");
    ASSERT_NE(caption, nullptr);
    // This would also be false if the whole popup were hidden. The check that the popup is active,
    // and the one on the next section's caption, rule that out.
    EXPECT_FALSE(caption->ActiveInHierarchy());
    // The other sections keep theirs.
    EXPECT_TRUE(popup->settingCtrl->_contentRt[1]->FindChild("title")->ActiveInHierarchy());
    ExpectIcons(popup->settingCtrl);
    Shot("game_settings_popup");
}

TEST_F(SettingsFlowTest, GameSceneStartedDirectlyShowedEmptyPieceLinesAndRawLabelKeys) {
    // As `brindle --scene GameScene --stage 3`.
    Launch({540, 960}, Software());
    // The stage is set before Load so that the scene finds it when it is built.
    gamescene::SetStartStage(3);
    h->Load(gamescene::kName);
    ASSERT_TRUE(h->RunUntil([] { return GameMgr::instance && DataMgr::instance && DataMgr::instance->isLoadComplete; }, 600));
    h->Seconds(0.5);
    GameMgr* game = GameMgr::instance;
    ASSERT_EQ(game->_countBtn.size(), 8u);
    // An empty template would make the expected lines empty too, and the comparisons below could
    // pass without any text.
    ASSERT_FALSE(Common::GetLocalText("pieces").empty());
    for (size_t i = 0; i < game->_countBtn.size(); ++i) {
        // Button 0 is the 3 x 3 size with 9 pieces, and button 7 is 10 x 10 with 100.
        const int side = static_cast<int>(i) + 3;
        EXPECT_EQ(PiecesLine(i), Pieces(side * side)) << "size " << side;
    }
    std::vector<engine::Text*> labels;
    for (const char* canvas : {"GameCanvas", "PopupCanvas", "OverlayCanvas"}) {
        engine::Object* c = engine::Scenes::Find(canvas);
        ASSERT_NE(c, nullptr) << canvas;
        c->GetComponentsInChildren<engine::Text>(labels, true);
    }
    // Without a minimum, the loop below would pass on an empty list.
    ASSERT_GT(labels.size(), 20u);
    for (engine::Text* t : labels)
        EXPECT_TRUE(t->text.empty() || t->text[0] != '\x01') << t->gameObject()->name << " shows its key mark";
    EXPECT_EQ(h->Find("puzzleStartBtn")->FindChild("Text")->GetComponent<engine::Text>()->text,
              Common::GetLocalText("start"));
    // The share screen, built with the scene, has its button texts too.
    auto buttonText = [](engine::Button* b) { return b->gameObject()->FindChild("Text")->GetComponent<engine::Text>()->text; };
    EXPECT_EQ(buttonText(game->sharePictureCtrl->shareBtn), Common::GetLocalText("share"));
    EXPECT_EQ(buttonText(game->sharePictureCtrl->editBtn), Common::GetLocalText("shareHint"));
    EXPECT_FALSE(Common::GetLocalText("share").empty());
    Shot("game_direct_sizes");

    // A language change from the scene's settings popup redraws the lines.
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
    ASSERT_TRUE(h->TapObject("settingBtn"));
    h->Seconds(0.8);
    auto* popup = dynamic_cast<SettingPopupCtrl*>(game->settingPopupCtrl);
    ASSERT_NE(popup, nullptr);
    TapOn(popup->settingCtrl->languageBtn);
    h->Seconds(0.8);
    LanguagePopupCtrl* lan = popup->settingCtrl->languagePopupCtrl;
    // The button is clicked directly because a tap on the screen reaches only entries inside the
    // view.
    for (size_t i = 0; i < lan->_language.size(); ++i)
        if (lan->_language[i] == SystemLanguage::Korean) lan->_choiceBtn[i]->button->Click();
    TapOn(lan->confirmBtn);
    ASSERT_EQ(DataMgr::instance->Language(), SystemLanguage::Korean);
    const std::string korean = Pieces(9);
    EXPECT_EQ(PiecesLine(0), korean);
    EXPECT_NE(korean, CloudSave::Format("{0} pieces", "9")) << "the Korean line differs from the English one";
}

TEST_F(SettingsFlowTest, LanguageChangeLeftTheSavedDateLineInTheOldLanguage) {
    StartToMain();
    OpenPage(Menu::Settings);
    TapOn(main->settingCtrl->saveBtn);
    ConfirmPopupCtrl* q = Question();
    Answer(q, true);
    h->Frames(3);
    // The same date value goes into the expected text before and after the language change, so
    // only the language can make the two differ.
    const auto date = std::optional<nrbf::DateTime>(DataMgr::now());
    ASSERT_EQ(main->settingCtrl->savedDataText->text,
              CloudSave::Format(Common::GetLocalText("savedDate"), Common::GetTimeString(date)));
    const std::string english = main->settingCtrl->savedDataText->text;

    TapOn(main->settingCtrl->languageBtn);
    h->Seconds(0.8);
    LanguagePopupCtrl* lan = main->settingCtrl->languagePopupCtrl;
    for (size_t i = 0; i < lan->_language.size(); ++i)
        if (lan->_language[i] == SystemLanguage::Korean) lan->_choiceBtn[i]->button->Click();  // below the view
    TapOn(lan->confirmBtn);
    ASSERT_EQ(DataMgr::instance->Language(), SystemLanguage::Korean);
    const std::string korean = CloudSave::Format(Common::GetLocalText("savedDate"), Common::GetTimeString(date));
    // If both languages gave the same line, the next check would pass even with no redraw.
    EXPECT_NE(korean, english);
    EXPECT_EQ(main->settingCtrl->savedDataText->text, korean);
    EXPECT_EQ(main->titleText->text, Common::GetLocalText("title") + " #500");
}

}  // namespace
