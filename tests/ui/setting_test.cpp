// The settings screen in the started game: sound off at once, switch timing, the other-games section's height,
// the language change through the popup, and the cloud questions.
#include "screens/main_fixture.h"

#include "audio/SoundMgr.h"
#include "engine/ui/ScrollRect.h"
#include "services/MoreGameCtrl.h"
#include "screens/MainMenuCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/LanguagePopupCtrl.h"
#include "ui/ChoiceBtnCtrl.h"
#include "ui/SettingCtrl.h"
#include "ui/SettingToggleCtrl.h"

namespace {

using maintest::MainFixture;

class SettingTest : public MainFixture {
protected:
    SettingCtrl* Open() {
        StartToMain();
        // Entry 3 of the menu is the settings tab; the language test checks its label against
        // "tab_settings".
        h->Tap(h->ScreenPointOf(main->_menuBtn[3]->gameObject()));
        h->Seconds(0.6);
        return main->settingCtrl;
    }
};

TEST_F(SettingTest, SoundOffSilencesEffectsAndMusicAtOnce) {
    SettingCtrl* s = Open();
    ASSERT_TRUE(s->isInit);
    h->Tap(h->ScreenPointOf(s->soundBtn->gameObject()));
    EXPECT_FALSE(DataMgr::instance->IsSoundOn());
    // The default passed here is 1, so reading 0 proves that the switch wrote the preference.
    EXPECT_EQ(engine::Prefs::GetInt("isSoundOn", 1), 0);
    EXPECT_FLOAT_EQ(SoundMgr::instance->fxVol, 0);
    EXPECT_FLOAT_EQ(SoundMgr::instance->bgmVol, 0);
    // The knob travels 66 units at 400 a second.
    h->Seconds(0.2);
    // 66 units at 400 a second take 0.165 s, so after 0.2 s the knob has arrived.
    EXPECT_NEAR(s->soundToggle->handleRt->rect->anchoredPosition.x, s->soundToggle->pos_off.x, 0.01);
    EXPECT_FLOAT_EQ(s->soundToggle->TimeTo(false), 0.f) << "a switch at its target animates in no time";
    EXPECT_NEAR(s->soundToggle->TimeTo(true), 66.f / 400.f, 1e-4);
}

TEST_F(SettingTest, OtherGamesSectionIsSizedByItsRows) {
    SettingCtrl* s = Open();
    engine::Object* section = s->_contentRt.back();
    // Height of the first two sections, without the last one, which holds the other games. The
    // content must always be this plus whatever that section takes.
    const float others = s->_contentRt[0]->rect->sizeDelta.y + s->_contentRt[1]->rect->sizeDelta.y;
    // The shipped bundle holds three games: one row.
    ASSERT_EQ(MoreGameCtrl::Entries().size(), 3u);
    EXPECT_TRUE(section->ActiveSelf());
    EXPECT_FLOAT_EQ(section->rect->sizeDelta.y, 394.f);
    EXPECT_FLOAT_EQ(s->contentParentRt->rect->sizeDelta.y, others + 394.f);
    // A fourth game opens a second row, which adds 334: 394 + 334 = 728.
    EXPECT_FLOAT_EQ(SettingCtrl::MoreGameSectionHeight(4), 728.f);
    // Without the bundle the section goes and the content shrinks by it.
    for (engine::Object* p : AssetMgr::instance->_prefab) engine::Object::Destroy(p);
    // The list holds plain pointers, so it is emptied together with the objects; SetMoreGame must
    // not find the destroyed ones.
    AssetMgr::instance->_prefab.clear();
    s->SetMoreGame();
    EXPECT_FALSE(section->ActiveSelf());
    EXPECT_FLOAT_EQ(s->contentParentRt->rect->sizeDelta.y, others);
}

TEST_F(SettingTest, LanguageChangeRedrawsTheScene) {
    SettingCtrl* s = Open();
    EXPECT_EQ(s->languageText->text, "English");
    h->Tap(h->ScreenPointOf(s->languageBtn->gameObject()));
    h->Seconds(0.6);
    LanguagePopupCtrl* popup = s->languagePopupCtrl;
    ASSERT_TRUE(popup->gameObject()->ActiveSelf());
    ASSERT_EQ(popup->_choiceBtn.size(), 29u);
    // 20 units of margin and 120 for each of the 29 languages: 20 + 3480 = 3500.
    EXPECT_FLOAT_EQ(popup->contentRt->rect->sizeDelta.y, 20.f + 120.f * 29.f);
    // Stays 0 if Korean is not in the list; the first language would then be picked and the checks
    // after confirm would fail.
    size_t korean = 0;
    for (size_t i = 0; i < popup->_language.size(); ++i)
        if (popup->_language[i] == SystemLanguage::Korean) korean = i;
    // Click() needs no place on the screen, so the row can be chosen even if the list would have
    // to be scrolled to it.
    popup->_choiceBtn[korean]->button->Click();
    EXPECT_EQ(DataMgr::instance->Language(), SystemLanguage::English) << "only confirm changes the language";
    popup->confirmBtn->Click();
    EXPECT_EQ(DataMgr::instance->Language(), SystemLanguage::Korean);
    EXPECT_EQ(engine::Prefs::GetString("language", ""), "Korean");
    EXPECT_EQ(s->languageText->text, "한국어");
    EXPECT_EQ(main->titleText->text, Common::GetLocalText("title") + " #500");
    EXPECT_EQ(main->_menuBtn[3]->text->text, Common::GetLocalText("tab_settings"));
    // Guards the check above, which would also pass if both sides had stayed English.
    EXPECT_NE(main->_menuBtn[3]->text->text, "Settings");
    h->Seconds(0.6);
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());
}

TEST_F(SettingTest, CloudSaveAsksThenLoadFindsTheDatedCopy) {
    SettingCtrl* s = Open();
    ConfirmPopupCtrl* q = main->confirmPopupCtrl;
    h->Tap(h->ScreenPointOf(s->loadBtn->gameObject()));
    h->Frames(2);
    ASSERT_TRUE(q->gameObject()->ActiveSelf());
    EXPECT_EQ(q->text->text, Common::GetLocalText("noLoad"));
    // With nothing in the cloud there is nothing to decide, so the popup is a notice with one
    // button.
    EXPECT_TRUE(q->IsSingleButton());
    q->cancelBtn->Click();
    h->Seconds(0.6);
    h->Tap(h->ScreenPointOf(s->saveBtn->gameObject()));
    h->Frames(2);
    ASSERT_TRUE(q->gameObject()->ActiveSelf());
    EXPECT_EQ(q->text->text, Common::GetLocalText("askSave"));
    q->confirmBtn->Click();
    h->Seconds(0.6);
    EXPECT_FALSE(s->savedDataText->text.empty()) << "the saved-date line follows the upload";
    h->Tap(h->ScreenPointOf(s->loadBtn->gameObject()));
    h->Frames(2);
    ASSERT_TRUE(q->gameObject()->ActiveSelf());
    // After the upload the same tap asks a real question with two buttons instead of showing the
    // notice.
    EXPECT_FALSE(q->IsSingleButton());
    EXPECT_NE(q->text->text, Common::GetLocalText("noLoad"));
}

TEST_F(SettingTest, AnUndecodableCloudCopyIsNamedUnreadableAndReplacedOnlyOnConfirm) {
    SettingCtrl* s = Open();
    ConfirmPopupCtrl* q = main->confirmPopupCtrl;
    // Written past the game straight into its cloud entry: a copy that exists but cannot be
    // decoded. It must not be reported as no copy at all.
    Services::Cloud().SetString("BrindlePuzzle_userData", "not a save at all");
    h->Tap(h->ScreenPointOf(s->loadBtn->gameObject()));
    h->Frames(2);
    ASSERT_TRUE(q->gameObject()->ActiveSelf());
    EXPECT_EQ(q->text->text, Common::GetLocalText("cloudUnreadable"));
    EXPECT_NE(q->text->text, Common::GetLocalText("noLoad"));
    q->cancelBtn->Click();
    h->Seconds(0.6);
    h->Tap(h->ScreenPointOf(s->saveBtn->gameObject()));
    h->Frames(2);
    ASSERT_TRUE(q->gameObject()->ActiveSelf());
    EXPECT_EQ(q->text->text, Common::GetLocalText("askReplaceUnreadable"));
    // Cancel must leave the cloud entry exactly as it was, even though it is unreadable; it may be
    // replaced only after confirm.
    q->cancelBtn->Click();
    h->Seconds(0.6);
    EXPECT_EQ(Services::Cloud().GetString("BrindlePuzzle_userData"), "not a save at all") << "kept until confirmed";
    h->Tap(h->ScreenPointOf(s->saveBtn->gameObject()));
    h->Frames(2);
    q->confirmBtn->Click();
    h->Seconds(0.6);
    EXPECT_NE(Services::Cloud().GetString("BrindlePuzzle_userData"), "not a save at all");
}


TEST_F(SettingTest, ASettingsScreenGoingAwayLeavesTheMusicLineToTheOneThatCameAfter) {
    SettingCtrl* first = Open();
    // There is one hook for all settings screens, and it remembers which of them set it.
    ASSERT_EQ(SoundMgr::bgmLabelHook.Owner(), first);
    // Another scene's settings screen is set up before this one is destroyed, as a scene change does.
    engine::Object* other = engine::Object::CreateUI("OtherSettings", first->gameObject()->Parent());
    SettingCtrl* next = other->AddComponent<SettingCtrl>();
    // Init takes the hook over while the first screen is still alive. The first one's later
    // destruction must therefore check the owner before clearing.
    next->Init();
    ASSERT_EQ(SoundMgr::bgmLabelHook.Owner(), next);
    engine::Object::Destroy(first->gameObject());
    // Gives the destruction a frame to finish before the hook is looked at.
    h->Frames(1);
    EXPECT_EQ(SoundMgr::bgmLabelHook.Owner(), next) << "the old screen cleared only its own hook";
    EXPECT_TRUE(static_cast<bool>(SoundMgr::bgmLabelHook));
    engine::Object::Destroy(other);
    h->Frames(1);
    EXPECT_FALSE(static_cast<bool>(SoundMgr::bgmLabelHook));
}

}  // namespace
