// Main scene layout on the 1080 x 1920 reference: a 200-unit header, pages in between, a 180-unit tab bar.
#include "screens/MainSceneBuilder.h"

#include "data/Common.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/platform/Device.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "puzzle/SnowParticleCtrl.h"
#include "screens/CompleteListCtrl.h"
#include "screens/DataMgrTemplate.h"
#include "screens/HelpCtrl.h"
#include "screens/IngItemCtrl.h"
#include "screens/MainMenuCtrl.h"
#include "screens/MainMgr.h"
#include "screens/PictureGridAdapter.h"
#include "screens/PictureItemGroupCtrl.h"
#include "screens/PictureListCtrl.h"
#include "screens/ProgressCtrl.h"
#include "screens/UiFactory.h"
#include "services/MoreGameCtrl.h"
#include "services/MoreGamePopupCtrl.h"
#include "services/RankGridAdapter.h"
#include "services/RankItemCtrl.h"
#include "services/RankListCtrl.h"
#include "ui/ConfirmPopupCtrl.h"
#include "ui/LocalLabels.h"
#include "ui/SafeAreaCtrl.h"
#include "ui/SettingCtrl.h"

using engine::Object;
using engine::Vec2;
using uifactory::Place;
namespace Theme = ui::Theme;

namespace mainscene {
namespace {

// Header height in canvas units. It sets both the header's own size and the top inset of the page
// viewport, so the two always meet without a gap.
constexpr float kHeader = 200;
constexpr float kPage = MainMgr::kPageWidth;

// Makes a label with no text of its own and lets LocalLabels fill it from the key. The label is
// returned so that callers can change its fitting or keep its object to show and hide it.
engine::Text* Caption(Object* parent, const std::string& name, const Place& p, const std::string& key,
                      int size = Theme::kFontBody, ui::ThemeColor color = Theme::kBlackText, bool bold = true,
                      engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
    engine::Text* t = uifactory::Label(parent, name, p, "", size, color, align, bold);
    LocalLabels::SetLocalText(t, key);
    return t;
}

// A vertical scroll view filling parent (less the insets) with a recycling grid of one line per cell.
template <class Adapter>
Adapter* ListView(Object* view, Vec2 cellSize, float spacing, engine::ScrollRect** scrollOut) {
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    // The whole view takes drags and the wheel, also between rows and on rows that take no hits themselves.
    view->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
    Object* viewport = uifactory::Node(view, "Viewport", Place::Fill());
    viewport->AddComponent<engine::RectMask2D>();
    // Anchored and pivoted at the viewport's top edge with zero height, so any height given to it
    // later extends downwards and the first row stays at the top.
    Object* content = uifactory::Node(viewport, "Content", Place{{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}});
    scroll->viewport = viewport;
    scroll->content = content;
    auto* grid = view->AddComponent<Adapter>();
    grid->scrollRect = scroll;
    // One cell is a whole line as wide as the list, so anything side by side within a line is the
    // business of the cell builder and not of the grid.
    grid->cellsPerLine = 1;
    grid->cellSize = cellSize;
    grid->spacing = {0, spacing};
    grid->paddingStart = 10;
    grid->paddingEnd = 40;
    // Callers that don't need the scroll view may pass null.
    if (scrollOut) *scrollOut = scroll;
    return grid;
}

PictureGridAdapter* PictureGrid(Object* view, engine::ScrollRect** scrollOut) {
    const Vec2 cell{1040, 334};
    auto* grid = ListView<PictureGridAdapter>(view, cell, 0, scrollOut);
    // The cell size is captured by value because the grid keeps this function and calls it after
    // PictureGrid has returned. The same size goes to the grid and the builder, so the row pitch
    // matches what is drawn.
    grid->createCell = [cell](Object* content) { return PictureItemGroupCtrl::BuildCell(content, cell, 3, 22); };
    return grid;
}

Object* Page(Object* strip, const std::string& name) {
    // Pages are one layout width wide and as high as the strip; they are spread out by MainMgr at start.
    return uifactory::Node(strip, name, Place{{0.5f, 0}, {0.5f, 1}, {0, 0}, {kPage, 0}, {0.5f, 0.5f}});
}

void BuildIngPage(Object* page, MainMgr* m) {
    // Fills the top 71 units of the page. With stretched anchors the width is a difference from
    // the parent's, so -80 leaves a margin of 40 on each side.
    Object* caption = Caption(page, "ingText", Place{{0, 1}, {1, 1}, {0, -35.5f}, {-80, 71}, {0.5f, 0.5f}},
                              "ingCaption", Theme::kFontBody, Theme::kGrayText)->gameObject();
    m->ingText = caption;
    // Spans 71 to 447 units below the page top, directly under the caption. kListTopWithIng lowers
    // the list to 519.5; its own 71-unit caption then starts at 448.5, just clear of this row.
    Object* group = uifactory::Node(page, "ingListGroup", Place{{0, 1}, {1, 1}, {0, -71 - 188}, {0, 376}, {0.5f, 0.5f}});
    m->ingListGroup = group;
    for (int i = 0; i < kIngSlots; ++i) {
        // Slot 1 is centred: slots 0, 1 and 2 land at -340, 0 and 340. At 310 wide, neighbours are
        // 30 units apart.
        const float x = (static_cast<float>(i) - 1.f) * 340.f;
        m->_ingItem.push_back(IngItemCtrl::Build(group, "IngItem" + std::to_string(i), {x, 0}, {310, 340}));
    }
    Object* list = uifactory::Node(page, "pictureList", Place::Fill());
    // Starts in the layout without the unfinished row. The list's caption then lies in the same
    // 71-unit band as ingText, so both can be shown only once the list has been lowered.
    list->rect->SetOffsets({0, 0}, {0, MainMgr::kListTopNoIng});
    m->pictureListRt = list;
    // The list's caption rides on top of the list, so it moves with it when the unfinished row comes and goes.
    Caption(list, "pictureText", Place{{0, 1}, {1, 1}, {0, 35.5f}, {-80, 71}, {0.5f, 0.5f}}, "pictureCaption",
            Theme::kFontBody, Theme::kGrayText);
    engine::ScrollRect* scroll = nullptr;
    auto* grid = PictureGrid(list, &scroll);
    // Registered so that a sideways page drag can stop this list from scrolling; a new list on a
    // page needs the same entry.
    m->_listScroll.push_back(scroll);
    auto* ctrl = list->AddComponent<PictureListCtrl>();
    ctrl->gridAdapter = grid;
    m->pictureListCtrl = ctrl;
}

void BuildCompletePage(Object* page, MainMgr* m) {
    Object* list = uifactory::Node(page, "completeList", Place::Fill());
    list->rect->SetOffsets({0, 0}, {0, -20});
    engine::ScrollRect* scroll = nullptr;
    auto* grid = PictureGrid(list, &scroll);
    m->_listScroll.push_back(scroll);
    auto* ctrl = list->AddComponent<CompleteListCtrl>();
    ctrl->gridAdapter = grid;
    m->completeListCtrl = ctrl;
    // Belongs to the page and not to the list, so it neither scrolls nor gets clipped by the
    // list's viewport. It starts hidden.
    engine::Text* none = Caption(page, "noCompleteText", Place::Centre({0, 80}, {900, 300}), "noComplete",
                                 Theme::kFontBody, Theme::kGrayText, false, engine::TextAnchor::MiddleCenter);
    none->resizeTextForBestFit = false;
    none->gameObject()->SetActive(false);
    m->noCompleteText = none->gameObject();
}

// Stacks the page by fixed distances from its top: card 20 to 360, caption 370 to 430, own rank
// 435 to 565, caption 580 to 640, column heads 650 to 700, list from 705. A taller block means
// moving everything below it.
void BuildVersusPage(Object* page, MainMgr* m) {
    engine::Image* card = uifactory::Panel(page, "rankGameCard", Place{{0, 1}, {1, 1}, {0, -190}, {-60, 340}, {0.5f, 0.5f}},
                                           Theme::kSurface);
    Object* c = card->gameObject();
    uifactory::MakeImage(c, "medal", Place::At(0, 0.5f, {110, 45}, {150, 150}), "medal", Theme::kWhiteText)
        ->raycastTarget = false;
    Caption(c, "rankGameTitle", Place::At(0, 1, {560, -70}, {720, 80}), "rankGame", Theme::kFontHeading,
            Theme::kBlackText);
    engine::Text* desc = Caption(c, "rankGameDesc", Place::At(0, 1, {560, -160}, {720, 100}), "rankGameDesc",
                                 Theme::kFontSmall, Theme::kGrayText, false);
    desc->resizeTextForBestFit = true;
    // The button is made with an empty text and hands its label back through this pointer, so that
    // LocalLabels can set the text by key.
    engine::Text* startLabel = nullptr;
    m->startRankGameBtn = uifactory::TextButton(c, "startRankGameBtn", Place::At(0, 0, {400, 80}, {420, 120}), "",
                                                uifactory::ButtonStyle::Primary, &startLabel);
    LocalLabels::SetLocalText(startLabel, "startRankGame");
    engine::Text* boastLabel = nullptr;
    m->boastBtn = uifactory::TextButton(c, "boastBtn", Place::At(1, 0, {-230, 80}, {330, 120}), "",
                                        uifactory::ButtonStyle::Accent, &boastLabel);
    LocalLabels::SetLocalText(boastLabel, "boast");

    Caption(page, "myRankText", Place{{0, 1}, {1, 1}, {0, -400}, {-80, 60}, {0.5f, 0.5f}}, "myRank", Theme::kFontSmall,
            Theme::kGrayText);
    // The 60 units taken off the width leave 1020 on a 1080-unit page, the same as the list cells
    // and the column heads, so the player's own row lines up with the table.
    RankItemCtrl* mine = RankItemCtrl::Build(page, "myRankItem", Place{{0, 1}, {1, 1}, {0, -500}, {-60, 130}, {0.5f, 0.5f}});

    Caption(page, "leaderboardText", Place{{0, 1}, {1, 1}, {0, -610}, {-80, 60}, {0.5f, 0.5f}}, "leaderboard",
            Theme::kFontSmall, Theme::kGrayText);
    // Column heads over the list, aligned with the row's columns.
    Object* heads = uifactory::Node(page, "columns", Place{{0, 1}, {1, 1}, {0, -675}, {-60, 50}, {0.5f, 0.5f}});
    // Columns are fractions of the 1020-unit row: 0.02 to 0.16 runs from about 20 to 163. A change
    // to the row's columns has to be repeated in these fractions.
    auto col = [](float x0, float x1) { return Place{{x0, 0}, {x1, 1}, {}, {0, 0}, {0.5f, 0.5f}}; };
    Caption(heads, "rank", col(0.02f, 0.16f), "rankCol_rank", 28, Theme::kGrayText, false, engine::TextAnchor::MiddleCenter);
    Caption(heads, "name", col(0.30f, 0.66f), "rankCol_name", 28, Theme::kGrayText, false);
    Caption(heads, "score", col(0.66f, 0.96f), "rankCol_score", 28, Theme::kGrayText, false,
            engine::TextAnchor::MiddleRight);

    Object* list = uifactory::Node(page, "rankList", Place::Fill());
    // Insets of 30 on both sides give the 1020 width that the cells below are built for.
    list->rect->SetOffsets({30, 0}, {-30, -705});
    engine::ScrollRect* scroll = nullptr;
    const Vec2 cell{1020, 124};
    auto* grid = ListView<RankGridAdapter>(list, cell, 12, &scroll);
    grid->createCell = [cell](Object* content) { return RankGridAdapter::BuildCell(content, cell); };
    m->_listScroll.push_back(scroll);
    auto* ctrl = list->AddComponent<RankListCtrl>();
    ctrl->gridAdapter = grid;
    ctrl->myRankItemCtrl = mine;
    m->rankListCtrl = ctrl;
    // Child of the list view and not of its scrolling content, so it stays in the middle while
    // rows move. It is hidden until needed.
    ProgressCtrl* busy = ProgressCtrl::Build(list, "rankProgress", {0, 0}, 130);
    busy->gameObject()->SetActive(false);
    m->rankProgress = busy->gameObject();
}

void BuildSnow() {
    // The snow is kept across scenes; only the first scene that shows it makes it.
    if (engine::Scenes::Find("Particle System_snow")) return;
    // The name is also the key by which the check above finds existing snow, so the two strings
    // must stay equal or each visit would add another system.
    Object* snow = Object::Create("Particle System_snow");
    auto* ps = snow->AddComponent<engine::ParticleSystem>();
    ps->shape = engine::EmitShape::Box;
    ps->shapeSize = {12, 0.2f};
    ps->rateOverTime = 10;
    ps->startLifetime = {9, 12};
    ps->startSpeed = {0.5f, 1.0f};
    ps->direction = -90;
    ps->spread = 20;
    ps->startSize = {0.06f, 0.16f};
    ps->startColor = uifactory::ToColor(Theme::kSnow).WithAlpha(0.7f);
    ps->sortingOrder = 10;
    ps->ambient = true;
    // Runs the snow 8 seconds ahead so that the scene doesn't open on an empty sky. At 10 flakes a
    // second that makes about 80, and none has expired yet since the shortest life is 9 seconds.
    ps->Simulate(8);
    snow->AddComponent<SnowParticleCtrl>();
}

}  // namespace

// Builds the whole scene in code and wires it into MainMgr's public fields. The order matters in
// several places: the event system comes before the controller, the popup canvas before the
// settings that use it, and the confirm popup before it is handed to the settings.
MainMgr* Build(engine::Scene&) {
    engine::BuildScope scope;
    Object* camObj = Object::Create("Main Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = 9.6f;
    cam->backgroundColor = uifactory::ToColor(Theme::kBackground);
    // Made before the controller, so that a tap is clicked before the controller ends the touch in a frame.
    Object::Create("EventSystem")->AddComponent<engine::EventSystem>();

    Object* root = Object::Create("MainMgr");
    // Added before any UI exists because the page builders below store their objects straight into
    // its fields.
    auto* m = root->AddComponent<MainMgr>();
    m->mainCam = cam;
    // Only a way to make the data manager is stored here; nothing is created until the function is
    // called.
    m->dataMgrTemplate = [] { return CreateDataMgrFromTemplate(); };
    m->ui_sa = uifactory::UiAtlas();
    const Vec2 screen = engine::Device::ScreenSize();
    // Touches arrive in pixels, so the limits are scaled to the screen to feel the same on each. A
    // screen 2400 pixels high gives 1.25 and a flick distance of 250; an unknown height of zero
    // falls back to 1.
    const float px = screen.y > 0 ? screen.y / Theme::kReferenceHeight : 1.f;
    m->thresholdX = kThresholdXUnits * px;
    m->thresholdY = kThresholdYUnits * px;
    m->flickDistance = MainMgr::kFlickPixels * px;

    // The camera's colour is the pages' background, so the snow (a world object) shows between the panels.
    BuildSnow();
    engine::CanvasScaler* s = nullptr;

    Object* ui = uifactory::MakeCanvas("MainCanvas", 20, 0, &s);
    // The pointer s is reused for each canvas, so it has to be stored before the next MakeCanvas
    // call overwrites it.
    m->_canvasScaler.push_back(s);
    Object* viewport = uifactory::Node(ui, "PageViewport", Place::Fill());
    // Leaves the area between tab bar and header, 1540 units high on the reference screen. The
    // mask hides neighbouring pages where they would slide under either bar.
    viewport->rect->Stretch(0, Theme::kTabBarHeight, 0, kHeader);
    viewport->AddComponent<engine::RectMask2D>();
    // One page wide and centred, so position 0 shows the first page and each further page needs
    // another 1080 units to the left, which is what NearestPage counts on.
    Object* strip = uifactory::Node(viewport, "ContentParent", Place{{0.5f, 0}, {0.5f, 1}, {0, 0}, {kPage, 0}, {0.5f, 0.5f}});
    m->contentParentRt = strip;
    // The index is the page number used everywhere: it selects the builder below, the tab icon and
    // the tab key. Reordering the pages means changing all of these together with the Menu values.
    const char* pageNames[] = {"Page_Ing", "Page_Complete", "Page_Versus", "Page_Settings"};
    for (const char* n : pageNames) m->_menuContent.push_back(Page(strip, n));
    BuildIngPage(m->_menuContent[0], m);
    BuildCompletePage(m->_menuContent[1], m);
    BuildVersusPage(m->_menuContent[2], m);

    Object* popups = uifactory::MakeCanvas("PopupCanvas", 60, 0, &s);
    m->_popupCanvasScaler.push_back(s);
    // The settings take both their page and the popup canvas, which is why that canvas is made
    // before the header and tab bar.
    m->settingCtrl = SettingCtrl::Build(m->_menuContent[3], popups);

    engine::Image* header = uifactory::MakeImage(ui, "header", Place{{0, 1}, {1, 1}, {0, -kHeader / 2}, {0, kHeader}, {0.5f, 0.5f}},
                                                 "", Theme::kSurface);
    // 720 units wide in the centre leaves 180 on each side at the reference width. The help button
    // reaches 145 in from the right edge, so a long title can't run into it.
    m->titleText = uifactory::Label(header->gameObject(), "titleText", Place::Centre({0, -6}, {720, 110}), "",
                                    Theme::kFontTitle, Theme::kBlackText, engine::TextAnchor::MiddleCenter, true);
    m->helpBtn = uifactory::IconButton(header->gameObject(), "helpBtn", Place::At(1, 0.5f, {-90, -6}, {110, 110}),
                                       "icon_help_black", Theme::kIconBlack);
    uifactory::MakeImage(header->gameObject(), "line", Place{{0, 0}, {1, 0}, {0, 0}, {0, 4}, {0.5f, 0}}, "",
                         Theme::kOutline)->raycastTarget = false;

    engine::Image* bar = uifactory::MakeImage(ui, "tabBar", Place{{0, 0}, {1, 0}, {0, Theme::kTabBarHeight / 2},
                                                                  {0, Theme::kTabBarHeight}, {0.5f, 0.5f}},
                                              "", Theme::kSurface);
    uifactory::MakeImage(bar->gameObject(), "line", Place{{0, 1}, {1, 1}, {0, 0}, {0, 4}, {0.5f, 1}}, "", Theme::kOutline)
        ->raycastTarget = false;
    // Fixed at the page width while the bar itself stretches, so on a wider canvas the tabs stay
    // together in the middle.
    Object* tabs = uifactory::Node(bar->gameObject(), "tabs", Place::Centre({0, 0}, {kPage, Theme::kTabBarHeight}));
    const char* icons[] = {"tab_pictures", "tab_cleared", "tab_rank", "tab_settings"};
    const char* keys[] = {"tab_ing", "tab_complete", "tab_versus", "tab_settings"};
    for (int i = 0; i < 4; ++i) {
        // Four tabs of 270 fill the 1080 units, with centres at 135, 405, 675 and 945.
        MainMenuCtrl* tab = MainMenuCtrl::Build(tabs, std::string("menuBtn_") + keys[i], 135.f + 270.f * i, 270.f, icons[i]);
        LocalLabels::SetLocalText(tab->text, keys[i]);
        m->_menuBtn.push_back(tab);
    }

    m->helpCtrl = HelpCtrl::Build(popups);
    m->moreGamePopupCtrl = MoreGamePopupCtrl::Build(popups);
    m->confirmPopupCtrl = uifactory::BuildConfirmPopup(popups);
    // The settings were built before this popup existed, so the link can only be made here.
    m->settingCtrl->confirmPopupCtrl = m->confirmPopupCtrl;

    Object* overlay = uifactory::MakeCanvas("OverlayCanvas", 90, 0, &s);
    m->_canvasScaler.push_back(s);
    engine::Image* loading = uifactory::MakeImage(overlay, "loadingPanel", Place::Fill(), "", Theme::kBackground);
    ProgressCtrl::Build(loading->gameObject(), "progress", {0, 0}, 140);
    // Hidden together with its progress child; showing the panel brings both back.
    loading->gameObject()->SetActive(false);
    m->loadingPanel = loading->gameObject();
    uifactory::BuildShareNotice(overlay);
    m->debugText = uifactory::Label(overlay, "debugText", Place::Fill(), "", 26, Theme::kDanger,
                                    engine::TextAnchor::UpperLeft);
    m->debugText->resizeTextForBestFit = false;
    // The text spans most of the screen, so as a touch target it would swallow taps meant for the
    // pages below.
    m->debugText->raycastTarget = false;
    // The insets of 200 and 210 keep the log clear of the 180-unit tab bar and the 200-unit
    // header.
    m->debugText->rect()->Stretch(24, 200, 24, 210);
    m->blackPanel = uifactory::MakeImage(overlay, "blackPanel", Place::Fill(), "", {0, 0, 0, 255});
    // Opaque black over the whole screen, so it must stay inactive until a fade uses it.
    m->blackPanel->gameObject()->SetActive(false);
    // The pages, header, tab bar and popups keep out of a notch; the overlay covers the whole screen.
    for (Object* canvas : {ui, popups}) SafeAreaCtrl::WrapCanvasContent(canvas);
    return m;
}

// Makes the scene known by name without building it; each run of the stored function builds a
// fresh set of objects. The template kind is registered first so that it is in place before any
// build.
void Register() {
    MoreGameCtrl::RegisterTemplateKind();
    engine::Scenes::Register(kName, [](engine::Scene& scene) { Build(scene); });
}

}  // namespace mainscene
