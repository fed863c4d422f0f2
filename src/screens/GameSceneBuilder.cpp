// The game scene "GameScene": the board, the game screen's canvases and panels, popups, and GameMgr wired to them.
//
// Layout on the 1080 x 1920 reference canvas, measured from its centre: the board fills x -540..540 and
// y -339..761 (its frame is placed by the board); the title band lies above it, and below it a middle band
// (y -350..-760) for the selector, score board, next pictures or rank boards and a row of three buttons at
// y -850 (x -340, 0, 340) shared by the phases.
#include "screens/GameSceneBuilder.h"

#include "ui/LocalLabels.h"
#include "ui/SafeAreaCtrl.h"

#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "puzzle/BoardScene.h"
#include "screens/DataMgrTemplate.h"
#include "screens/GameMgr.h"
#include "screens/HelpCtrl.h"
#include "screens/PictureGridAdapter.h"
#include "screens/PictureItemGroupCtrl.h"
#include "screens/PictureListCtrl.h"
#include "screens/PictureListEnv.h"
#include "screens/PieceSelectorCtrl.h"
#include "screens/UiFactory.h"
#include "screens/WarningCtrl.h"
#include "services/MoreGamePopupCtrl.h"
#include "services/SharePictureCtrl.h"
#include "ui/CloseBtnCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/LanguagePopupCtrl.h"
#include "ui/SettingCtrl.h"
#include "ui/SettingPopupCtrl.h"

using engine::Object;
using engine::Vec2;
using uifactory::ButtonStyle;
using uifactory::Place;
namespace Theme = ui::Theme;

namespace {

constexpr float kRowY = -850;
constexpr Vec2 kRowButton{300, 150};
constexpr float kMiddleY = -555;

int& StartStage() {
    static int n = 0;
    return n;
}

// The busy indicator's image turns while it is shown.
class Spinner : public engine::Component {
public:
    void Update() override { transform().localRotationZ -= 360.f * engine::Time::deltaTime(); }
};

// A label's table key, marked while the scene is built; RegisterKeyedLabels hands each marked label to the
// label registry, which draws it now or once the table has loaded, and again after a language change.
constexpr char kKeyMark = '\x01';
std::string Text(const char* key) { return std::string(1, kKeyMark) + key; }

void RegisterKeyedLabels(Object* root) {
    std::vector<engine::Text*> labels;
    root->GetComponentsInChildren<engine::Text>(labels, true);
    for (engine::Text* t : labels)
        if (!t->text.empty() && t->text[0] == kKeyMark) LocalLabels::SetLocalText(t, t->text.substr(1));
}

engine::Button* SizeButton(Object* parent, int i, Vec2 pos, GameMgr* g) {
    const int side = i + 3;
    engine::Button* b =
        uifactory::TextButton(parent, "countBtn" + std::to_string(i), Place::Centre(pos, {230, 130}), "", ButtonStyle::Normal);
    // The selected size is the one not interactable: it shows in the accent colour, not greyed out.
    b->colors.disabledColor = uifactory::ToColor(Theme::kPrimaryLight);
    Object* o = b->gameObject();
    engine::Text* label = o->FindChild("Text")->GetComponent<engine::Text>();
    label->text = std::to_string(side) + " × " + std::to_string(side);
    label->rect()->Stretch(10, 40, 10, 6);
    // Filled by GameMgr::SetPiecesText once the table is there, and again after a language change.
    uifactory::Label(o, "pieces", Place::At(0.5f, 0, {0, 28}, {210, 40}), "", Theme::kFontBadge, Theme::kGrayText);
    auto* sel = o->AddComponent<PieceSelectorCtrl>();
    // The lock sits on the button's corner, clear of the size and the piece count.
    engine::Image* lock = uifactory::MakeImage(o, "lock", Place::At(1, 1, {-8, -8}, {50, 50}), "size_lock");
    lock->raycastTarget = false;
    sel->lockIcon = lock->gameObject();
    Object* burst = Object::Create("unlockParticle", nullptr);
    auto* ps = burst->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.3f;
    ps->rateOverTime = 0;
    ps->burstCount = 28;
    ps->spread = 180;
    ps->startLifetime = {0.4f, 0.9f};
    ps->startSpeed = {1.5f, 4.5f};
    ps->startSize = {0.12f, 0.3f};
    ps->startColor = uifactory::ToColor(Theme::kGoldLight);
    ps->gravity = {0, -5};
    ps->endSizeFactor = 0.2f;
    ps->sortingOrder = 100;
    sel->particle = ps;
    g->_countBtn.push_back(b);
    return b;
}

void BuildTop(Object* ui, GameMgr* g) {
    g->titleText = uifactory::Label(ui, "titleText", Place::Centre({0, 860}, {640, 120}), "", Theme::kFontTitle,
                                    Theme::kBlackText, engine::TextAnchor::MiddleCenter, true);
    g->helpBtn = uifactory::IconButton(ui, "helpBtn", Place::Centre({-455, 860}, {110, 110}), "icon_help_black",
                                       Theme::kWhiteText);
    g->exitBtn = uifactory::IconButton(ui, "exitBtn", Place::Centre({455, 860}, {110, 110}), "icon_out_black",
                                       Theme::kWhiteText);
}

void BuildSizeSelector(Object* ui, GameMgr* g) {
    g->pieceSelector = uifactory::Node(ui, "pieceSelector", Place::Centre({0, -540}, {1080, 380}));
    uifactory::Label(g->pieceSelector, "caption", Place::Centre({0, 155}, {900, 60}), Text("sizeCaption"),
                     Theme::kFontBody, Theme::kGrayText);
    for (int i = 0; i < 8; ++i) {
        const float x = -375.f + 250.f * static_cast<float>(i % 4);
        const float y = i < 4 ? 55.f : -100.f;
        SizeButton(g->pieceSelector, i, {x, y}, g);
    }
    g->puzzleStartBtn = uifactory::TextButton(ui, "puzzleStartBtn", Place::Centre({0, kRowY}, {420, 140}),
                                              Text("start"), ButtonStyle::Primary);
    g->backBtn = uifactory::IconButton(ui, "backBtn", Place::Centre({-440, kRowY}, {130, 130}), "icon_back",
                                       Theme::kPrimaryDark, true);
    g->sharePictureBtn_small = uifactory::ActionButton(ui, "sharePictureBtn_small", Place::Centre({-160, kRowY}, {200, 140}),
                                                       "icon_share", Text("share"), ButtonStyle::Normal);
}

void BuildScoreBoard(Object* ui, GameMgr* g) {
    // Stretched across the canvas: the slides move both horizontal offsets.
    g->scoreBoard = uifactory::Node(ui, "scoreBoard", Place{{0, 0.5f}, {1, 0.5f}, {0, kMiddleY + 60}, {0, 260}});
    engine::Image* panel = uifactory::Panel(g->scoreBoard, "panel", Place::Centre({0, 0}, {900, 240}), Theme::kSurface);
    Object* p = panel->gameObject();
    uifactory::Label(p, "movesCaption", Place::Centre({-200, 60}, {400, 50}), Text("moves"), Theme::kFontSmall,
                     Theme::kGrayText);
    g->scoreText = uifactory::Label(p, "scoreText", Place::Centre({-200, -20}, {420, 100}), "0 / 0", 72,
                                    Theme::kBlackText, engine::TextAnchor::MiddleCenter, true);
    uifactory::Label(p, "gradeCaption", Place::Centre({230, 60}, {360, 50}), Text("grade"), Theme::kFontSmall,
                     Theme::kGrayText);
    g->gradeIcon = uifactory::MakeImage(p, "gradeIcon", Place::Centre({130, -20}, {110, 110}), "level_select_puzzle_gray");
    g->gradeText = uifactory::Label(p, "gradeText", Place::Centre({300, -20}, {220, 80}), "NONE", Theme::kFontHeading,
                                    Theme::kBlackText, engine::TextAnchor::MiddleLeft, true);
    g->againBtn = uifactory::ActionButton(ui, "againBtn", Place::Centre({-340, kRowY}, kRowButton), "icon_retry",
                                          Text("again"), ButtonStyle::Normal);
    g->showHintBtn = uifactory::ActionButton(ui, "showHintBtn", Place::Centre({0, kRowY}, kRowButton), "icon_hint",
                                             Text("hint"), ButtonStyle::Primary);
    g->settingBtn = uifactory::ActionButton(ui, "settingBtn", Place::Centre({340, kRowY}, kRowButton), "tab_settings",
                                            Text("tab_settings"), ButtonStyle::Normal);
}

void BuildNextList(Object* ui, GameMgr* g) {
    g->nextStageSelector = uifactory::Node(ui, "nextStageSelector", Place{{0, 0.5f}, {1, 0.5f}, {0, kMiddleY}, {0, 420}});
    Object* panel = g->nextStageSelector;
    uifactory::Label(panel, "caption", Place::Centre({0, 180}, {900, 60}), Text("nextPicture"), Theme::kFontBody,
                     Theme::kBlackText, engine::TextAnchor::MiddleCenter, true);
    Object* view = uifactory::Node(panel, "viewport", Place::Centre({0, -30}, {1040, 330}));
    view->AddComponent<engine::RectMask2D>();
    // The empty part of the list still takes drags.
    view->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
    Object* content = uifactory::Node(view, "content", Place::Centre({}, {0, 330}));
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = true;
    scroll->vertical = false;
    auto* grid = view->AddComponent<PictureGridAdapter>();
    grid->scrollRect = scroll;
    grid->cellsPerLine = 1;
    grid->cellSize = {320, 330};
    grid->spacing = {0, 0};
    grid->paddingStart = 20;
    grid->paddingEnd = 20;
    grid->createCell = [](Object* c) { return PictureItemGroupCtrl::BuildCell(c, {320, 330}, 1, 12); };
    g->nextPictureGridAdapter = grid;
    auto* list = panel->AddComponent<PictureListCtrl>();
    list->gridAdapter = grid;
    g->sharePictureBtn = uifactory::ActionButton(ui, "sharePictureBtn", Place::Centre({0, kRowY}, kRowButton),
                                                 "icon_share", Text("share"), ButtonStyle::Primary);
    g->exitBtn2 = uifactory::ActionButton(ui, "exitBtn2", Place::Centre({340, kRowY}, kRowButton), "tab_pictures",
                                          Text("home"), ButtonStyle::Normal);
}

void BuildRankBoards(Object* ui, GameMgr* g) {
    g->rankGameInfoBoard = uifactory::Node(ui, "rankGameInfoBoard", Place::Centre({0, -470}, {900, 180}));
    Object* b = g->rankGameInfoBoard;
    engine::Image* left = uifactory::Panel(b, "timeBox", Place::Centre({-230, 0}, {430, 180}), Theme::kSurface);
    uifactory::Label(left->gameObject(), "caption", Place::Centre({0, 50}, {380, 50}), Text("timeLeft"),
                     Theme::kFontSmall, Theme::kGrayText);
    g->remainTimeText = uifactory::Label(left->gameObject(), "remainTimeText", Place::Centre({0, -20}, {380, 90}),
                                         "02:00", 68, Theme::kBlackText, engine::TextAnchor::MiddleCenter, true);
    engine::Image* right = uifactory::Panel(b, "scoreBox", Place::Centre({230, 0}, {430, 180}), Theme::kSurface);
    // The rank game writes its own "Score: n" text here, so the box needs no caption.
    g->rankScoreText = uifactory::Label(right->gameObject(), "rankScoreText", Place::Centre({0, 0}, {400, 110}), "",
                                        64, Theme::kPrimaryDark, engine::TextAnchor::MiddleCenter, true);
    g->myRankItemCtrl = uifactory::BuildRankRow(ui, "myRankItemCtrl", Place::Centre({0, -665}, {1000, 140}));
    g->boastBtn = uifactory::ActionButton(ui, "boastBtn", Place::Centre({0, kRowY}, kRowButton), "icon_star",
                                          Text("boast"), ButtonStyle::Accent);
}

// The back key presses the phase's way out (back, exit or home) when no popup is open: a permanent entry of the
// popup stack while the button is shown.
void MakeBackKeyButton(engine::Button* b) {
    if (b) b->gameObject()->AddComponent<CloseBtnCtrl>()->isDontRemove = true;
}

void BuildOverlay(Object* overlay, GameMgr* g) {
    engine::Image* warn = uifactory::MakeImage(overlay, "warningPanel", Place::Fill(), "piece_glow", Theme::kDanger);
    warn->raycastTarget = false;
    auto* w = warn->gameObject()->AddComponent<WarningCtrl>();
    w->image = warn;
    g->warningPanel = warn->gameObject();
    g->warningPanel->SetActive(false);

    engine::Image* block = uifactory::MakeImage(overlay, "touchBlockPanel", Place::Fill(), "", Theme::kWhiteText);
    block->color = {1, 1, 1, 0};
    g->touchBlockPanel = block->gameObject();

    engine::Image* busy = uifactory::MakeImage(overlay, "progressPanel", Place::Fill(), "", Theme::kDimPanel);
    engine::Image* spin = uifactory::MakeImage(busy->gameObject(), "spinner", Place::Centre({0, 0}, {180, 180}),
                                               "loading_spinner");
    spin->raycastTarget = false;
    spin->gameObject()->AddComponent<Spinner>();
    g->progressPanel = busy->gameObject();
    g->progressPanel->SetActive(false);

    uifactory::BuildShareNotice(overlay);
    g->debugText = uifactory::Label(overlay, "debugText", Place{{0, 1}, {0, 1}, {20, -20}, {1040, 900}, {0, 1}}, "",
                                    Theme::kFontBadge, Theme::kDanger, engine::TextAnchor::UpperLeft);
    g->debugText->resizeTextForBestFit = false;
    g->debugText->verticalOverflow = engine::VerticalWrapMode::Overflow;
}


}  // namespace

namespace gamescene {

void SetStartStage(int num) { StartStage() = num; }
int TakeStartStage() { return std::exchange(StartStage(), 0); }

GameMgr* Build(engine::Scene&) {
    engine::BuildScope scope;
    Object* root = Object::Create("GameScene");
    auto* g = root->AddComponent<GameMgr>();
    g->dataMgrTemplate = [] { return CreateDataMgrFromTemplate(); };
    g->ui_sa = uifactory::UiAtlas();
    Common::SetUISpriteAtlas(SCENE::Game, g->ui_sa);

    Object::Create("EventSystem")->AddComponent<engine::EventSystem>();

    // The board's frame follows the board's own fitting, which always matches the screen's height.
    Object* frameCanvas = uifactory::MakeCanvas("FrameCanvas", 10, 1);
    BoardScene board = BoardScene::Build(nullptr, frameCanvas);
    board.camera->backgroundColor = uifactory::ToColor(Theme::kBackground);
    if (board.frame) {
        auto* img = board.frame->AddComponent<engine::Image>();
        img->sprite = uifactory::UiSprite("board_frame");
        img->type = engine::Image::Type::Sliced;
        img->raycastTarget = false;
    }

    engine::CanvasScaler* s = nullptr;
    engine::Canvas* c = nullptr;
    Object* ui = uifactory::MakeCanvas("GameCanvas", 50, 0, &s);
    g->_canvasScaler.push_back(s);
    BuildTop(ui, g);
    BuildSizeSelector(ui, g);
    BuildScoreBoard(ui, g);
    BuildNextList(ui, g);
    BuildRankBoards(ui, g);
    for (engine::Button* b : {g->backBtn, g->exitBtn, g->exitBtn2}) MakeBackKeyButton(b);

    // Curtains beside the reference column hide what the board slides in from outside it on wide screens.
    Object* curtains = uifactory::MakeCanvas("CurtainCanvas", 49, 0, &s, &c);
    g->_canvasScaler.push_back(s);
    g->rescaleCanvas = c;
    for (int side = -1; side <= 1; side += 2) {
        engine::Image* cur = uifactory::MakeImage(curtains, side < 0 ? "curtainLeft" : "curtainRight",
                                                  Place::Centre({side * (560.f + 1000.f), 0}, {2000, 4000}), "",
                                                  Theme::kBackgroundDeep);
        cur->raycastTarget = false;
    }

    Object* popups = uifactory::MakeCanvas("PopupCanvas", 60, 0, &s);
    g->_canvasScaler.push_back(s);
    g->helpCtrl = HelpCtrl::Build(popups);
    auto* settingPopup = SettingPopupCtrl::Build(popups, nullptr);
    g->settingPopupCtrl = settingPopup;
    g->moreGamePopupCtrl = MoreGamePopupCtrl::Build(popups);
    g->confirmPopupCtrl = uifactory::BuildConfirmPopup(popups);
    settingPopup->settingCtrl->confirmPopupCtrl = g->ConfirmPopup();
    // A language change also redraws what the registry does not hold: the formatted size lines, the saved date.
    if (LanguagePopupCtrl* lan = settingPopup->settingCtrl->languagePopupCtrl) {
        SettingCtrl* sc = settingPopup->settingCtrl;
        lan->onLanguageChanged = [g, sc] {
            g->SetPiecesText();
            sc->SetSavedDataInfo();
        };
    }

    g->sharePictureCtrl = SharePictureCtrl::Build();

    Object* overlay = uifactory::MakeCanvas("OverlayCanvas", 90, 1, &s);
    g->_canvasScaler2.push_back(s);
    BuildOverlay(overlay, g);

    for (Object* canvas : {ui, overlay}) RegisterKeyedLabels(canvas);
    // Everything the player reads or presses keeps out of a notch, laid out for the safe area as the board is
    // (GameMgr::playArea); only the overlay (touch blocker, warning, busy panel) covers the whole screen.
    for (Object* canvas : {frameCanvas, ui, curtains, popups}) SafeAreaCtrl::WrapCanvasContent(canvas);

    // Before the first phase everything phase-bound is hidden.
    g->SetGameUI(0);

    PictureListEnv& env = PictureListEnv::For(SCENE::Game);
    env = PictureListEnv{};
    env.atlas = g->ui_sa;
    env.startStage = [](int num, std::shared_ptr<IngStageInfo>) {
        if (!DataMgr::instance || !GameMgr::instance) return;
        DataMgr::instance->ingGame = nullptr;
        DataMgr::instance->currentStageNum = num;
        GameMgr::instance->Init();
    };
    // Other-game entries of the settings popup open this scene's other-games popup.
    env.moreGameSprite = [](const MoreGameInfo& info) { return info.sprite; };
    env.showMoreGame = [](const MoreGameInfo& info) {
        if (GameMgr::instance)
            if (auto* p = dynamic_cast<MoreGamePopupCtrl*>(GameMgr::instance->moreGamePopupCtrl)) p->Show(info);
    };
    return g;
}

void Register() {
    engine::Scenes::Register(kName, [](engine::Scene& scene) { Build(scene); });
    if (!engine::Scenes::IsRegistered("MainScene")) {
        // Somewhere to land until the main scene is registered: a label and a way back into a puzzle.
        engine::Scenes::Register("MainScene", [](engine::Scene&) {
            engine::BuildScope scope;
            Object::Create("Main Camera")->AddComponent<engine::Camera>()->backgroundColor =
                uifactory::ToColor(Theme::kBackground);
            Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
            Object* ui = uifactory::MakeCanvas("MainCanvas", 50, 0);
            uifactory::Label(ui, "title", Place::Centre({0, 400}, {900, 140}), Text("title"), Theme::kFontTitle,
                             Theme::kBlackText, engine::TextAnchor::MiddleCenter, true);
            engine::Button* play = uifactory::TextButton(ui, "playBtn", Place::Centre({0, 0}, {500, 150}), Text("start"),
                                                         ButtonStyle::Primary);
            play->onClick.AddListener([] {
                if (DataMgr::instance) {
                    DataMgr::instance->currentGameMode = GameMode::Stage;
                    DataMgr::instance->ingGame = nullptr;
                }
                engine::Scenes::Load(kName);
            });
            engine::Button* rank = uifactory::TextButton(ui, "rankBtn", Place::Centre({0, -200}, {500, 150}),
                                                         Text("startRankGame"), ButtonStyle::Normal);
            rank->onClick.AddListener([] {
                if (DataMgr::instance) DataMgr::instance->currentGameMode = GameMode::Rank;
                engine::Scenes::Load(kName);
            });
            RegisterKeyedLabels(ui);
        });
    }
}

}  // namespace gamescene
