// Title layout in the theme: a stack of three picture tiles as the emblem, the title, the loading image below.
#include "screens/TitleSceneBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/DataMgrTemplate.h"
#include "screens/PictureThumbs.h"
#include "screens/TitleCtrl.h"
#include "screens/UiFactory.h"
#include "services/MoreGameCtrl.h"
#include "ui/LocalLabels.h"
#include "ui/SafeAreaCtrl.h"

using engine::Object;
using uifactory::Place;
namespace Theme = ui::Theme;

namespace titlescene {

// Lays out the title scene in code and hands the parts to TitleCtrl, which runs them. The
// controller is attached to the canvas early and its fields are filled as the objects are made;
// the spinner, version text and black panel have to be set before its Start reads them. Creation
// order is also drawing order, so later siblings lie on top. Register stores the builder under the
// scene's name for the scene loader to call.
TitleCtrl* Build(engine::Scene&) {
    engine::BuildScope scope;
    Object* camObj = Object::Create("Main Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = 9.6f;
    cam->backgroundColor = uifactory::ToColor(Theme::kBackground);
    Object::Create("EventSystem")->AddComponent<engine::EventSystem>();

    engine::CanvasScaler* scaler = nullptr;
    Object* canvas = uifactory::MakeCanvas("Canvas", 0, 0, &scaler);
    auto* t = canvas->AddComponent<TitleCtrl>();
    // The match of 0 given above is provisional: TitleCtrl::Awake sets it from the screen's shape
    // through this list.
    t->_canvasScaler.push_back(scaler);
    t->dataMgrTemplate = [] { return CreateDataMgrFromTemplate(); };

    uifactory::MakeImage(canvas, "background", Place::Fill(), "", Theme::kBackground)->raycastTarget = false;
    // The emblem: three tilted tiles of pictures from the game.
    Object* emblem = uifactory::Node(canvas, "emblem", Place::Centre({0, 330}, {560, 560}));
    const float tilt[3] = {-12, 9, 0};
    // The third tile is upright and made last, so it covers the inner edges of the two tilted
    // ones.
    const engine::Vec2 at[3] = {{-120, 30}, {120, 40}, {0, -20}};
    const int pic[3] = {7, 23, 1};
    for (int i = 0; i < 3; ++i) {
        engine::Image* card = uifactory::Panel(emblem, "tile" + std::to_string(i), Place::Centre(at[i], {380, 380}),
                                               Theme::kSurface);
        card->gameObject()->transform.localRotationZ = tilt[i];
        engine::Image* img = uifactory::MakeImage(card->gameObject(), "picture", Place::Fill(), "", Theme::kWhiteText);
        // Leaves a rim of 18 on each side, so a 380 tile shows a picture 344 across.
        img->rect()->Stretch(18, 18, 18, 18);
        img->sprite = picturethumbs::Load(pic[i]);
        img->raycastTarget = false;
    }
    engine::Text* title = uifactory::Label(canvas, "title", Place::Centre({0, -120}, {1000, 150}), "", 96,
                                           Theme::kPrimaryDark, engine::TextAnchor::MiddleCenter, true);
    LocalLabels::SetLocalText(title, "title");

    engine::Image* spinner = uifactory::MakeImage(canvas, "loadingImg", Place::Centre({0, -470}, {130, 130}),
                                                  "loading_spinner", Theme::kPrimary);
    spinner->raycastTarget = false;
    t->loadingImgRt = spinner->gameObject();
    engine::Text* loading = uifactory::Label(canvas, "loadingText", Place::Centre({0, -590}, {800, 70}), "",
                                             Theme::kFontSmall, Theme::kGrayText);
    LocalLabels::SetLocalText(loading, "loading");
    // Anchored to the bottom right corner: with its centre 200 to the left and a width of 360, the
    // text ends 20 short of the edge.
    t->verText = uifactory::Label(canvas, "verText", Place::At(1, 0, {-200, 70}, {360, 60}), "", Theme::kFontSmall,
                                  Theme::kGrayText, engine::TextAnchor::MiddleRight);
    // The emblem, texts and version keep out of a notch; the log and the fade cover the whole screen.
    SafeAreaCtrl::WrapCanvasContent(canvas);
    t->debugText = uifactory::Label(canvas, "debugText", Place::Fill(), "", 26, Theme::kDanger,
                                    engine::TextAnchor::UpperLeft);
    // Label switches best fit on; with it off, a long log keeps its size of 26 instead of
    // shrinking.
    t->debugText->resizeTextForBestFit = false;
    t->debugText->rect()->Stretch(24, 24, 24, 24);
    // Made last so that it covers the rest, the log included. It stays off until TitleCtrl::Start
    // shows it at alpha 0.
    t->blackPanel = uifactory::MakeImage(canvas, "blackPanel", Place::Fill(), "", {0, 0, 0, 255});
    t->blackPanel->gameObject()->SetActive(false);
    return t;
}

void Register() {
    MoreGameCtrl::RegisterTemplateKind();
    engine::Scenes::Register(kName, [](engine::Scene& scene) { Build(scene); });
}

}  // namespace titlescene
