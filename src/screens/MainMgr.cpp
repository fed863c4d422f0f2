// The main scene's start, pages, tab bar, unfinished row and the ways into the game scene.
#include "screens/MainMgr.h"

#include "screens/SceneStart.h"
#include "screens/TestLogOverlay.h"

#include <cmath>

#include "art/HelpPages.h"
#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "engine/platform/Device.h"
#include "engine/render/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "puzzle/SnowParticleCtrl.h"
#include "screens/HelpCtrl.h"
#include "screens/IngItemCtrl.h"
#include "screens/MainMenuCtrl.h"
#include "screens/PictureListEnv.h"
#include "services/MoreGameCtrl.h"
#include "services/MoreGamePopupCtrl.h"
#include "services/PlatformMgr.h"
#include "services/AdMgr.h"
#include "services/RankListCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/LanguagePopupCtrl.h"
#include "ui/LocalLabels.h"
#include "ui/PopupMgr.h"
#include "ui/SettingCtrl.h"

// Runs the main scene: a strip of tab pages, the row of unfinished puzzles, and the hand-over to
// the game scene. Awake sets the layout and plugs callbacks into shared services, Start waits for
// the data manager, and Init then fills the screen. Choosing a tab goes through SetCurrentMenu,
// which updates the tab bar and slides the strip. Starting a game writes the choice into DataMgr
// before the scene is loaded. OnDestroy takes back what was plugged in, so the shared services
// keep no pointers into a destroyed scene.
MainMgr* MainMgr::instance = nullptr;

namespace {
void Sfx(const char* name) {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx(name, false, 1.0f);
}
// Null counts as closed, and so does a popup whose own flag is on but whose parent is switched
// off.
bool Active(const engine::Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }
}  // namespace

// Needs no loaded data: it only scales canvases and registers callbacks. Most of these go through
// instance and check it, so they do nothing once the scene's manager is gone.
void MainMgr::Awake() {
    instance = this;
    const engine::Vec2 screen = engine::Device::ScreenSize();
    // Width over height; 0.5625 is 9:16 and also stands in when the screen reports no height. A
    // 1080 x 1920 screen gives exactly that and matches the width for popups, a 3:4 screen gives
    // 0.75 and matches the height.
    const float r = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    // The pages are one layout width wide: they match the width on every shape, so a taller screen shows more
    // of each list and a shorter one scrolls. The popups fit whole, as in the game scene: the width on 9:16
    // and taller screens, the height on wider ones.
    for (engine::CanvasScaler* s : _canvasScaler)
        if (s) s->matchWidthOrHeight = 0.f;
    for (engine::CanvasScaler* s : _popupCanvasScaler)
        if (s) s->matchWidthOrHeight = r <= 0.5625f ? 0.f : 1.f;
    // Plain logs and warnings are dropped, the other types go to the debug text. The listener
    // captures this object, so its id is kept for removal in OnDestroy.
    logListener_ = engine::Log::AddListener([this](const std::string& text, const std::string& stack, engine::LogType t) {
        if (t == engine::LogType::Log || t == engine::LogType::Warning) return;
        ShowDebugLog("logString : " + text + "\nstackTrace : " + stack + "\ntype : " + engine::Log::TypeName(t));
    });
    // A tap that is part of a page drag must not run a settings action.
    SettingCtrl::isInputBlocked.Set(this, [] { return instance && (instance->isDragX || instance->isDragY); });
    // Registered under this scene's own key, like the list environment below.
    Common::SetUISpriteAtlas(SCENE::Main, ui_sa);

    // What the picture lists need from this scene.
    PictureListEnv& env = PictureListEnv::For(SCENE::Main);
    env.startStage = [](int num, std::shared_ptr<IngStageInfo> ing) {
        if (instance) instance->StartStage(num, std::move(ing));
    };
    env.showMoreGame = [](const MoreGameInfo& info) {
        if (instance && instance->moreGamePopupCtrl) instance->moreGamePopupCtrl->Show(info);
    };
    env.moreGameSprite = [](const MoreGameInfo& info) { return info.sprite; };
    env.moreGames = [] { return MoreGameCtrl::Entries(); };
    // A picture paid for by its reward starts afresh from this scene.
    AdMgr::startStageInMainScene.Set(this, [](int num) {
        if (instance) instance->StartStage(num, nullptr);
    });
    env.atlas = ui_sa;
    env.noCompleteText = noCompleteText;

    PlatformMgr::hooks.showRankProgress = [](bool visible) {
        if (instance && instance->rankProgress) instance->rankProgress->SetActive(visible);
    };
    PlatformMgr::hooks.initRankList = [] {
        if (instance && instance->rankListCtrl) instance->rankListCtrl->SetList();
    };
    PlatformMgr::hooks.setSavedDataInfo = [] {
        if (instance && instance->settingCtrl) instance->settingCtrl->SetSavedDataInfo();
    };
}

void MainMgr::OnDestroy() {
    // The lists keep their scroll positions when they go inactive; a scene change destroys children before
    // parents, so switch the pages off first while their scroll views are still whole (this object goes
    // before the canvases).
    for (engine::Object* page : _menuContent)
        if (page && !page->IsDestroyed()) page->SetActive(false);
    // Done before the instance check below, because this listener and the load delegate belong to
    // this very object, whoever is the current instance.
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
    if (DataMgr::instance) DataMgr::instance->loadDataCompleteDelegate.Remove(this);
    // If another MainMgr has already taken over, the shared hooks are its own by now and must be
    // left alone.
    if (instance != this) return;
    instance = nullptr;
    SettingCtrl::isInputBlocked.Clear(this);
    PictureListEnv::For(SCENE::Main) = PictureListEnv{};
    AdMgr::startStageInMainScene.Clear(this);
    PlatformMgr::hooks = PlatformMgr::Hooks{};
    if (PopupMgr::instance) {
        // PopupMgr holds plain pointers to this scene's popups, so they are dropped together with
        // the scene.
        PopupMgr::instance->mainConfirmPopup = nullptr;
        PopupMgr::instance->mainBlockingPopups.clear();
    }
}

void MainMgr::Start() {
    // Covers the half-built screen until Init has filled it and hides the panel again.
    if (loadingPanel) loadingPanel->SetActive(true);
    JoinDataMgr(this, SCENE::Main, dataMgrTemplate, [this] { Init(); }, "Main");
}

// Has to run once per scene, because SetCurrentMenu with isInit adds each page's offset to its
// position. Leaving the load delegate first keeps a later data load from running it again.
void MainMgr::Init() {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    d->loadDataCompleteDelegate.Remove(this);
    if (PopupMgr::instance) {
        PopupMgr::instance->Init();
        PopupMgr::instance->mainConfirmPopup = confirmPopupCtrl;
        // Cleared before filling, so entries are not doubled or left over from an earlier visit to
        // the scene.
        PopupMgr::instance->mainBlockingPopups.clear();
        if (moreGamePopupCtrl) PopupMgr::instance->mainBlockingPopups.push_back(moreGamePopupCtrl->gameObject());
        if (settingCtrl && settingCtrl->languagePopupCtrl)
            PopupMgr::instance->mainBlockingPopups.push_back(settingCtrl->languagePopupCtrl->gameObject());
        if (helpCtrl) PopupMgr::instance->mainBlockingPopups.push_back(helpCtrl->gameObject());
    }
    // Must be checked before the next statement overwrites currentScene; the fade plays only when
    // coming from the title, not when returning from a game.
    if (d->currentScene == SCENE::Title) (void)StartRoutine(FadeIn());
    d->currentScene = SCENE::Main;
    if (d->isTestMode) (void)StartRoutine(ShowFps());
    LocalLabels::ResetLocalizedText();
    // A language change also redraws the texts that are not registered labels.
    if (settingCtrl && settingCtrl->languagePopupCtrl)
        settingCtrl->languagePopupCtrl->onLanguageChanged = [this] {
            SetTitleText();
            if (settingCtrl) settingCtrl->SetSavedDataInfo();
        };
    InitButtons();
    SetIngInfo();
    // The tab is remembered in DataMgr, so coming back to this scene opens the page that was last
    // in view.
    SetCurrentMenu(d->currentMenu, true);
    if (loadingPanel) loadingPanel->SetActive(false);
    if (PlatformMgr::instance) PlatformMgr::instance->Authenticate();
    SetTitleText();
    if (engine::Object* snow = d->Snow(); snow && mainCam) SnowParticleCtrl::Place(snow, mainCam->orthographicSize);
}

engine::Routine MainMgr::FadeIn() {
    if (!blackPanel) co_return;
    blackPanel->gameObject()->SetActive(true);
    // Tween and wait both last one second; afterwards the panel is switched off rather than left
    // in place fully transparent.
    engine::AlphaTween(blackPanel, 1.f, 0.f, {.time = 1.0f, .ease = engine::Ease::Linear});
    co_await engine::Seconds(1.0);
    blackPanel->gameObject()->SetActive(false);
}

// Each button is emptied before its action is added, so a repeated call would not make one tap act
// twice.
void MainMgr::InitButtons() {
    for (size_t i = 0; i < _menuBtn.size(); ++i) {
        if (!_menuBtn[i] || !_menuBtn[i]->button) continue;
        // A tab's place in _menuBtn is its Menu value, and the same number picks its page on the
        // strip. The lambda copies it, so each button keeps its own tab.
        const Menu menu = static_cast<Menu>(i);
        _menuBtn[i]->button->onClick.RemoveAllListeners();
        _menuBtn[i]->button->onClick.AddListener([this, menu] {
            SetCurrentMenu(menu, false);
            Sfx("Click");
        });
    }
    if (helpBtn) {
        helpBtn->onClick.RemoveAllListeners();
        helpBtn->onClick.AddListener([this] {
            ShowHelp();
            Sfx("Click");
        });
    }
    if (startRankGameBtn) {
        startRankGameBtn->onClick.RemoveAllListeners();
        startRankGameBtn->onClick.AddListener([this] {
            // Lifting the finger at the end of a page drag can still count as a click on the
            // button beneath, and that must not start a game.
            if (isDragX || isDragY) return;
            StartRankGame();
            Sfx("Click");
        });
    }
    if (boastBtn) {
        boastBtn->onClick.RemoveAllListeners();
        boastBtn->onClick.AddListener([this] {
            if (isDragX || isDragY) return;
            RankListCtrl::Boast();
            Sfx("Click");
        });
    }
}

// Fills the row above the picture list, or hides it when nothing is unfinished. Entries are sorted
// first, as only as many as there are slots can be shown and the order decides which.
void MainMgr::SetIngInfo() {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    d->SortIngData();
    const auto& list = d->ingData._list;
    const bool none = list.Empty();
    if (ingListGroup) ingListGroup->SetActive(!none);
    if (ingText) ingText->SetActive(!none);
    if (pictureListRt && pictureListRt->rect) {
        engine::Vec2 offMin = pictureListRt->rect->OffsetMin();
        engine::Vec2 offMax = pictureListRt->rect->OffsetMax();
        // Only the top edge moves, so the list takes over the row's space when the row is hidden;
        // the other offsets are written back unchanged.
        offMax.y = none ? kListTopNoIng : kListTopWithIng;
        pictureListRt->rect->SetOffsets(offMin, offMax);
    }
    if (none) return;
    for (size_t i = 0; i < _ingItem.size(); ++i) {
        if (!_ingItem[i]) continue;
        if (i < list.Count()) _ingItem[i]->SetActive(true, list[i]);
        else _ingItem[i]->SetActive(false, nullptr);
    }
}

// Serves both the first layout and later tab changes. With isInit the pages are switched on and
// spread along the strip; without it only the tab marks and the strip's position change. Choosing
// the tab already in view still runs the slide, which brings a strip that is off its place back.
void MainMgr::SetCurrentMenu(Menu menu, bool isInit) {
    if (!isInit) isAleadySetCurrentMenu = true;
    if (menu != currentMenu) {
        currentMenu = menu;
        if (DataMgr::instance) DataMgr::instance->currentMenu = menu;
        Sfx("Swipe");
    }
    for (size_t i = 0; i < _menuBtn.size(); ++i) {
        if (_menuBtn[i]) _menuBtn[i]->Select(static_cast<int>(i) == static_cast<int>(currentMenu));
        if (isInit && i < _menuContent.size() && _menuContent[i]) {
            _menuContent[i]->SetActive(true);
            // Added to the position set in the scene, giving page 3 an extra 3 * kPageWidth; this
            // is why the step may happen only once.
            if (_menuContent[i]->rect) _menuContent[i]->rect->anchoredPosition.x += kPageWidth * static_cast<float>(i);
        }
    }
    MoveContentParent(isInit, currentMenu);
    if (menu == Menu::Settings && settingCtrl) settingCtrl->SetSavedDataInfo();
}

void MainMgr::MoveContentParent(bool isInit, Menu menu) {
    if (!contentParentRt || !contentParentRt->rect) return;
    // The strip moves left by one page width per tab, cancelling the offset of the chosen page.
    const engine::Vec2 target{-kPageWidth * static_cast<float>(menu), 0};
    engine::RectTransform* strip = contentParentRt->rect.get();
    if (isInit) {
        strip->anchoredPosition = target;
        return;
    }
    // Measured from the strip's present position, so a slide started in mid-drag takes time only
    // for the distance that remains.
    const float d = engine::Vec2::Distance(strip->anchoredPosition, target);
    engine::Tweens::StopAll(contentParentRt);
    engine::Tweens::Vector2(contentParentRt, strip->anchoredPosition, target,
                            {.time = d / kStripSpeed, .ease = engine::Ease::EaseOutCubic},
                            [strip](engine::Vec2 p) { strip->anchoredPosition = p; });
    // Uses the slide's own duration as the delay, so the lists are made draggable as the page
    // comes to rest.
    SetListDragEnabled(true, d / kStripSpeed);
}

void MainMgr::StartStage(int num, std::shared_ptr<IngStageInfo> info) {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    // The game gets its own copy of the entry instead of the object held in the list; null means a
    // new puzzle.
    d->ingGame = info ? std::make_shared<IngStageInfo>(*info) : nullptr;
    d->currentStageNum = num;
    d->currentGameMode = GameMode::Stage;
    engine::Scenes::Load("GameScene");
}

void MainMgr::StartRankGame() {
    DataMgr* d = DataMgr::instance;
    if (!d) return;
    // Clears a puzzle resumed earlier, so it is not carried into the rank game. The stage number
    // is left as it was.
    d->ingGame = nullptr;
    d->currentGameMode = GameMode::Rank;
    engine::Scenes::Load("GameScene");
}

void MainMgr::SetTitleText() {
    if (!titleText) return;
    titleText->text = Common::GetLocalText("title") + " #500";
    // The language is set along with the text, so the font hint matches the new wording after a
    // language change.
    titleText->language = LocalLabels::FontHint(Common::CurrentLanguage());
}

int MainMgr::HelpPageFor(Menu menu) {
    // Each tab opens the page about itself: how to play from the pictures, the grades from the cleared
    // pictures, the rank game from the ranking, the settings from the settings.
    switch (menu) {
        case Menu::Ing: return art::kHelpSwap;
        case Menu::Complete: return art::kHelpGrades;
        case Menu::Versus: return art::kHelpRank;
        case Menu::Settings: return art::kHelpSettings;
        // HelpCtrl::Show takes -1 as "keep the page last shown".
        default: return -1;
    }
}

void MainMgr::ShowHelp() {
    if (helpCtrl) helpCtrl->Show(HelpPageFor(currentMenu));
}

void MainMgr::SetListDragEnabled(bool isActive, float delay) {
    // The latest request wins: a delayed switch still waiting is cancelled, so it cannot undo a
    // newer one.
    if (listDragRoutine_) StopRoutine(listDragRoutine_);
    listDragRoutine_ = StartRoutine(ListDragAfter(isActive, delay));
}

engine::Routine MainMgr::ListDragAfter(bool isActive, float delay) {
    // Without a delay the change is applied straight away, with no wait in between.
    if (delay > 0) co_await engine::Seconds(delay);
    ApplyListDrag(isActive);
    listDragRoutine_ = 0;
}

void MainMgr::ApplyListDrag(bool isActive) {
    for (engine::ScrollRect* s : _listScroll) {
        if (!s) continue;
        s->draggable = isActive;
        // Stops leftover scrolling as well, so a list does not glide on after the switch.
        s->StopMovement();
    }
    if (settingCtrl && settingCtrl->scroll) {
        // The settings page is switched through its scroll direction and inertia, unlike the
        // lists, which have the draggable flag.
        settingCtrl->scroll->inertia = isActive;
        settingCtrl->scroll->vertical = isActive;
        settingCtrl->scroll->StopMovement();
    }
}

void MainMgr::ShowDebugLog(const std::string& t) { AppendTestLog(_log, isError, debugText, t); }

engine::Routine MainMgr::ShowFps() {
    // Shares debugText and isError with ShowDebugLog; the flag goes by address because it can
    // change while the readout runs.
    co_await FpsReadout(&isError, debugText, frequency);
}

// Tells whether the language, confirm or help popup is in view, judged by the live objects and not
// by a flag that would need upkeep.
bool MainMgr::IsBlockingPopupOpen() const {
    const bool language = settingCtrl && Active(settingCtrl->languagePopupCtrl);
    return language || Active(confirmPopupCtrl) || Active(helpCtrl);
}
