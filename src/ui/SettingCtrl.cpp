// Settings actions and the screen's layout. Every button goes through SetButtonListener, so a tap that is part
// of a page drag in the main scene does nothing and plays nothing.
#include "ui/SettingCtrl.h"

#include <cmath>

#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "data/LanguageInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/PictureItemCtrl.h"
#include "screens/UiFactory.h"
#include "services/CloudSave.h"
#include "services/MoreGameCtrl.h"
#include "services/PushMgr.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/LanguagePopupCtrl.h"
#include "ui/LanguagePopupView.h"
#include "ui/LocalLabels.h"
#include "ui/SettingToggleCtrl.h"

using namespace engine;
using uifactory::Place;
namespace Theme = ui::Theme;

// One hook serves every settings screen. While it is empty, taps go through.
engine::OwnedHook<bool()> SettingCtrl::isInputBlocked;

namespace {
void Click() {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Click", false, 1.0f);
}
// sizeDelta.y is the real height only where both vertical anchors meet, as in the sections, which
// hang from the content's top edge. A missing object or rectangle counts as 0.
float Height(const Object* o) { return o && o->rect ? o->rect->sizeDelta.y : 0.f; }
}  // namespace

// The division is done in double so that a partly filled row counts as a whole one: 0 entries give
// 60, 3 give 394, and 4 give 2 rows, 728. The 334 must match the row step of the entry factory in
// Build.
float SettingCtrl::MoreGameSectionHeight(int n) {
    return static_cast<float>(std::ceil(static_cast<double>(n) / 3.0)) * 334.f + 60.f;
}

// An unknown language gives an empty key, which SetLanguageText takes as a sign to leave the label
// as it is.
std::string SettingCtrl::LanguageKey(SystemLanguage language) {
    const LanguageInfo* info = FindLanguage(language);
    return info ? std::string(info->code) : std::string();
}

// Runs at every activation, but the setup may happen only once: a second Init would add each
// button listener again, so one tap would toggle twice, and would build the other-games entries
// again.
void SettingCtrl::OnEnable() {
    if (isInit) return;
    // The main scene's page is built active: entered without a loaded data manager (a direct start), it waits for
    // the load, which brings the settings and the other-games list.
    if (DataMgr::instance && DataMgr::instance->IsLoadComplete()) Init();
    else (void)StartRoutine(InitWhenLoaded());
}

engine::Routine SettingCtrl::InitWhenLoaded() {
    co_await engine::Until([] { return DataMgr::instance && DataMgr::instance->IsLoadComplete(); });
    // Enabling the screen again during the wait starts another of these routines, so the flag is
    // checked once more and only the first to wake does the setup.
    if (!isInit) Init();
}

void SettingCtrl::OnDestroy() {
    // The hook's callback holds this screen's pointer, so it must not outlive the screen.
    SoundMgr::bgmLabelHook.Clear(this);
}

// Has no guard of its own; OnEnable and InitWhenLoaded check isInit before calling. The Switch
// calls made here with true only show the stored settings, while the listeners pass false to flip
// them.
void SettingCtrl::Init() {
    for (auto& [label, key] : _localLabel) LocalLabels::SetLocalText(label, key);
    // Labels registered while the scene was built (the language popup's) are drawn now too.
    LocalLabels::ResetLocalizedText();
    SetButtonListener(soundBtn, [this] { SwitchSound(false); });
    SetButtonListener(pushBtn, [this] { SwitchPush(false); });
    SetButtonListener(languageBtn, [this] {
        if (languagePopupCtrl) languagePopupCtrl->gameObject()->SetActive(true);
    });
    SetButtonListener(bgmBtn, [this] { SwitchBgm(false); });
    SetButtonListener(saveBtn, [this] { SaveDataToCloud(); });
    SetButtonListener(loadBtn, [this] { LoadDataFromCloud(); });
    if (languagePopupCtrl) languagePopupCtrl->languageText = languageText;
    // The music line follows the playlist while this screen lives.
    SoundMgr::bgmLabelHook.Set(this, [this](const std::string&) { SwitchBgm(true); });
    SwitchSound(true);
    SwitchPush(true);
    SetLanguageText();
    SwitchBgm(true);
    SetSavedDataInfo();
    SetMoreGame();
    isInit = true;
}

// Adds to the button's listeners and does not replace them, so a second call on the same button
// makes both callbacks run. A null button is skipped, which lets a scene leave out a row.
void SettingCtrl::SetButtonListener(Button* btn, std::function<void()> cb) {
    if (!btn) return;
    btn->onClick.AddListener([cb = std::move(cb)] {
        // Asked at each tap, not when the listener is added, so a hook set later still counts.
        if (isInputBlocked && isInputBlocked()) return;
        // The action comes before the sound, so the click that follows a sound toggle is requested
        // under the new setting.
        cb();
        Click();
    });
}

// A tap (false) flips the stored setting and applies it; true leaves it alone. Both then refresh
// the music volume and the toggle from the stored value.
void SettingCtrl::SwitchSound(bool isInitOnly) {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    if (!isInitOnly) {
        d->IsSoundOn(!d->IsSoundOn());
        if (SoundMgr::instance) SoundMgr::instance->ApplySoundSetting(d->IsSoundOn());
    }
    // Comes after ApplySoundSetting, so whatever that does to the current track's volume, the
    // track ends at bgmVol.
    if (SoundMgr::instance && SoundMgr::instance->currentBgm)
        SoundMgr::instance->currentBgm->SetVolume(SoundMgr::instance->bgmVol);
    if (soundToggle) soundToggle->Set(d->IsSoundOn(), isInitOnly);
}

void SettingCtrl::SwitchPush(bool isInitOnly) {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    if (!isInitOnly) {
        // The new value is stored first because the SwitchPush call below carries no argument.
        d->IsPushOn(!d->IsPushOn());
        if (PushMgr::instance) PushMgr::instance->SwitchPush();
    }
    if (pushToggle) pushToggle->Set(d->IsPushOn(), isInitOnly);
}

// Serves both the tap (false) and the playlist hook (true). The hook's string is ignored; the
// track name is read again from the sound manager. With no label the setting still changes, as the
// label check comes after the switch.
void SettingCtrl::SwitchBgm(bool isInitOnly) {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    SoundMgr* s = SoundMgr::instance;
    if (!isInitOnly) {
        d->IsBgmOn(!d->IsBgmOn());
        if (s) {
            if (d->IsBgmOn()) s->StartPlayBgmList();
            else s->StopPlayBgmList();
        }
    }
    if (!bgmText) return;
    const bool playing = s && s->currentBgm && s->currentBgm->isPlaying();
    // The label tells what is heard, not only what is set: with music switched on but no track
    // playing it still reads "off".
    if (!d->IsBgmOn() || !playing) {
        LocalLabels::SetLocalText(bgmText, "off");
    } else {
        // If the label stayed registered from an earlier "off", the next ResetLocalizedText would
        // write that text over the track name.
        LocalLabels::RemoveFromLocalizedText(bgmText);
        bgmText->text = s->CurrentBgmName();
        // A track name is not in the table's language, so a hint left by the "off" text is
        // dropped.
        bgmText->language.clear();
    }
}

// Falls back to English when there is no data manager.
void SettingCtrl::SetLanguageText() {
    const SystemLanguage lan = DataMgr::instance ? DataMgr::instance->Language() : SystemLanguage::English;
    const std::string key = LanguageKey(lan);
    if (!key.empty()) LocalLabels::SetLocalText(languageText, key);
}

// Adds entries without removing old ones, so it may run only once per screen. It takes the last of
// _contentRt as the other-games section.
void SettingCtrl::SetMoreGame() {
    const auto entries = MoreGameCtrl::Entries();
    const int n = static_cast<int>(entries.size());
    Object* section = _contentRt.empty() ? nullptr : _contentRt.back();
    if (section) {
        // With no entries the section is switched off, which also leaves it out of the height sum
        // below.
        section->SetActive(n > 0);
        if (n > 0) {
            if (moreGameParent && moreGameItemPrefab) {
                for (const auto& entry : entries) {
                    Object* item = moreGameItemPrefab(moreGameParent);
                    if (!item) continue;
                    item->transform.localScale = {1, 1, 1};
                    if (auto* ctrl = item->GetComponentInChildren<PictureItemCtrl>(true))
                        ctrl->Init(nullptr, false, entry, GameType::New);
                }
            }
            if (section->rect) section->rect->sizeDelta.y = MoreGameSectionHeight(n);
        }
    }
    if (contentParentRt && contentParentRt->rect) {
        // The sections are 780 and 330 high, so 4 entries (728) give 1838, and none give 1110.
        // Section tops are fixed in Build, so only the last one can grow or vanish without an
        // overlap or a gap.
        float h = 0;
        for (Object* o : _contentRt)
            if (o && o->ActiveSelf()) h += Height(o);
        contentParentRt->rect->sizeDelta.y = h;
    }
}

// Without a confirmation popup the error is logged and cb never runs, so nothing is saved or
// loaded unasked.
void SettingCtrl::ShowQuestion(const std::string& content, const std::string& yes, const std::string& no,
                               std::function<void()> cb) {
    if (!confirmPopupCtrl) {
        engine::Log::Error("Setting Error -> no confirmation popup in this scene");
        return;
    }
    (void)StartRoutine(ShowConfirmPopupWhenFree(confirmPopupCtrl, content, yes, no, std::move(cb)));
}

void SettingCtrl::SaveDataToCloud() {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    const std::string question = CloudSave::SaveQuestion(*d);
    // The save is only handed over as the popup's callback; it captures nothing, so it does not
    // depend on this screen still being there.
    ShowQuestion(question, Common::GetLocalText("confirm"), Common::GetLocalText("cancel"),
                 [] { CloudSave::StartSaveToCloud(); });
}

void SettingCtrl::LoadDataFromCloud() {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    // No question means there is nothing to load: the player gets a notice with no action behind
    // it.
    if (auto question = CloudSave::LoadQuestion(*d))
        ShowQuestion(*question, Common::GetLocalText("confirm"), Common::GetLocalText("cancel"),
                     [] { CloudSave::StartLoadFromCloud(); });
    else
        ShowQuestion(CloudSave::NoLoadNotice(), Common::GetLocalText("confirm"), "", nullptr);
}

// The text is written directly and not registered with LocalLabels, so ResetLocalizedText does not
// redraw it; after a language or save change this must be called again.
void SettingCtrl::SetSavedDataInfo() {
    if (!savedDataText || !DataMgr::instance) return;
    savedDataText->text = CloudSave::SavedDataInfo(*DataMgr::instance);
    savedDataText->language = LocalLabels::FontHint(DataMgr::instance->Language());
}

// ---- layout ---------------------------------------------------------------------------------------------------

namespace {
constexpr float kRowHeight = 150;
// Rows step by 150 + 20 = 170, so the four in the first section start at 80, 250, 420 and 590.
constexpr float kRowGap = 20;

// A section of the scrolled content: a rectangle at the top of the content, below the sections before it.
Object* Section(Object* content, const std::string& name, float top, float height) {
    // Anchored along the content's top edge at full width; y grows upwards, so a section 780 down
    // sits at -780.
    return uifactory::Node(content, name, Place{{0, 1}, {1, 1}, {0, -top}, {0, height}, {0.5f, 1}});
}

// A full-width card that is the row's button; the caption on the left, room on the right for its control.
Button* Row(Object* section, const std::string& name, float y, SettingCtrl* s, const std::string& key) {
    // Stretched between the side anchors, a width of -80 leaves 40 units free on each side.
    Image* card = uifactory::MakeImage(section, name, Place{{0, 1}, {1, 1}, {0, -y}, {-80, kRowHeight}, {0.5f, 1}},
                                       "button_normal", Theme::kWhiteText);
    auto* btn = card->gameObject()->AddComponent<Button>();
    btn->targetGraphic = card;
    Text* caption = uifactory::Label(card->gameObject(), "caption", Place::Fill(), "", Theme::kFontBody,
                                     Theme::kBlackText, TextAnchor::MiddleLeft, true);
    caption->rect()->Stretch(48, 0, 420, 0);
    // The caption is created blank; Init writes its text from this list.
    s->_localLabel.push_back({caption, key});
    return btn;
}

Text* Caption(Object* section, SettingCtrl* s, const std::string& key, float y) {
    // SettingPopupCtrl finds the first section's caption by the name "title" to hide it, so the
    // name must stay.
    Text* t = uifactory::Label(section, "title", Place{{0, 1}, {1, 1}, {0, -y}, {-100, 60}, {0.5f, 1}}, "",
                               Theme::kFontSmall, Theme::kGrayText, TextAnchor::MiddleLeft, true);
    s->_localLabel.push_back({t, key});
    return t;
}
}  // namespace

// Only creates and wires objects; texts, listeners and entries come with Init. confirmPopupCtrl is
// left for the caller to set, and the cloud buttons need it.
SettingCtrl* SettingCtrl::Build(Object* parent, Object* popupParent) {
    Object* root = uifactory::Node(parent, "SettingCtrl", Place::Fill());
    auto* s = root->AddComponent<SettingCtrl>();

    auto* scroll = root->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    // Drags and the wheel between the rows scroll the page too.
    root->AddComponent<Image>()->color = {1, 1, 1, 0};
    Object* viewport = uifactory::Node(root, "Viewport", Place::Fill());
    viewport->AddComponent<RectMask2D>();
    // Starts with no height; it is set once the sections exist and again by SetMoreGame.
    Object* content = uifactory::Node(viewport, "Content", Place{{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}});
    scroll->viewport = viewport;
    scroll->content = content;
    s->scroll = scroll;
    s->contentParentRt = content;

    // Switches and the language.
    const float generalHeight = 80 + 4 * (kRowHeight + kRowGap) + 20;
    // The height is 80 for the caption, 4 × 170 for the rows and 20 below: 780. A fifth row needs
    // the factor raised, or it runs into the cloud section.
    Object* general = Section(content, "section_general", 0, generalHeight);
    float y = 80;
    s->soundBtn = Row(general, "soundBtn", y, s, "setting_sound");
    s->soundToggle = SettingToggleCtrl::Build(s->soundBtn->gameObject(), "soundToggle", {-120, 0});
    y += kRowHeight + kRowGap;
    s->bgmBtn = Row(general, "bgmBtn", y, s, "setting_music");
    s->bgmText = uifactory::Label(s->bgmBtn->gameObject(), "bgmText", Place::At(1, 0.5f, {-230, 0}, {380, 100}), "",
                                  Theme::kFontBody, Theme::kPrimaryDark, TextAnchor::MiddleRight);
    y += kRowHeight + kRowGap;
    s->pushBtn = Row(general, "pushBtn", y, s, "setting_push");
    s->pushToggle = SettingToggleCtrl::Build(s->pushBtn->gameObject(), "pushToggle", {-120, 0});
    y += kRowHeight + kRowGap;
    s->languageBtn = Row(general, "languageBtn", y, s, "setting_language");
    s->languageText = uifactory::Label(s->languageBtn->gameObject(), "languageText",
                                       Place::At(1, 0.5f, {-230, 0}, {380, 100}), "", Theme::kFontBody,
                                       Theme::kPrimaryDark, TextAnchor::MiddleRight, true);
    // Spans 10 to 70, just above the first row at 80.
    Caption(general, s, "tab_settings", 10);

    // Cloud save and load.
    const float cloudHeight = 80 + kRowHeight + 100;
    // Starts at 780 and is 80 + 150 + 100 = 330 high, the last 100 holding the saved-data line.
    Object* cloud = Section(content, "section_cloud", generalHeight, cloudHeight);
    Caption(cloud, s, "setting_cloud", 10);
    Text* saveLabel = nullptr;
    Text* loadLabel = nullptr;
    s->saveBtn = uifactory::TextButton(cloud, "saveBtn", Place::At(0.25f, 1, {20, -80 - kRowHeight / 2}, {440, kRowHeight}),
                                       "", uifactory::ButtonStyle::Primary, &saveLabel);
    s->loadBtn = uifactory::TextButton(cloud, "loadBtn", Place::At(0.75f, 1, {-20, -80 - kRowHeight / 2}, {440, kRowHeight}),
                                       "", uifactory::ButtonStyle::Normal, &loadLabel);
    s->_localLabel.push_back({saveLabel, "cloudSave"});
    s->_localLabel.push_back({loadLabel, "cloudLoad"});
    s->savedDataText = uifactory::Label(cloud, "savedDataText", Place::At(0.5f, 1, {0, -80 - kRowHeight - 50}, {920, 70}),
                                        "", Theme::kFontSmall, Theme::kGrayText, TextAnchor::MiddleCenter);

    // The maker's other games, three to a row.
    Object* more = Section(content, "section_moreGames", generalHeight + cloudHeight, MoreGameSectionHeight(0));
    Caption(more, s, "setting_moreGames", 0);
    // Starts 60 down, the same 60 that MoreGameSectionHeight allows for the caption. Its own
    // height stays 0, as the entries are placed from its top edge.
    s->moreGameParent = uifactory::Node(more, "moreGameParent", Place{{0, 1}, {1, 1}, {0, -60}, {0, 0}, {0.5f, 1}});
    // Shared, so that copies of the factory go on with one count. It is never reset: each call
    // takes the next cell.
    auto counter = std::make_shared<int>(0);
    s->moreGameItemPrefab = [counter](Object* p) -> Object* {
        const int i = (*counter)++;
        // The columns lie at -334, 0 and 334. The fifth entry has i = 4: column 1, row 1, so x = 0
        // and y = -167 - 334 = -501.
        const float x = (static_cast<float>(i % 3) - 1.f) * 334.f;
        const float yy = -167.f - 334.f * static_cast<float>(i / 3);
        PictureItemCtrl* item = PictureItemCtrl::Build(p, "moreGameItem", {x, yy}, {300, 300});
        // Placed from the top centre of the parent.
        item->rect()->anchorMin = item->rect()->anchorMax = {0.5f, 1};
        return item->gameObject();
    };
    // The order matters: SetMoreGame resizes the last entry and SettingPopupCtrl looks for the
    // caption in the first.
    s->_contentRt = {general, cloud, more};
    // A starting height of 780 + 330 + 60 = 1170, until SetMoreGame counts the entries.
    content->rect->sizeDelta.y = generalHeight + cloudHeight + MoreGameSectionHeight(0);

    s->languagePopupCtrl = languagepopup::Build(popupParent ? popupParent : parent);
    return s;
}
