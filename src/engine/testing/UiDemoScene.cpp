// The demonstration scene of the rendering and interface toolkit.
#include "engine/testing/UiDemoScene.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "engine/render/BuiltinSprites.h"
#include "engine/render/ColorTweens.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridAdapter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

// Builds the demo in two passes whose order matters: BuildWorld puts a DemoAnimator on the camera
// object, and BuildCanvas then finds that object by name to hand the animator its fill images. The
// click handlers of the button and of the grid cells share one DemoStatus on the canvas root,
// which rewrites the status label. The language table below feeds both the wrapped label and the
// grid, which repeats it over its 500 items.
const std::vector<DemoLanguage>& DemoLanguages() {
    static const std::vector<DemoLanguage> list = {
        {"English", ""},     {"한국어", "ko"},       {"日本語", "ja"},     {"简体中文", "zh-Hans"},
        {"繁體中文", "zh-Hant"}, {"español", ""},  {"français", ""},   {"Deutsch", ""},
        {"italiano", ""},    {"português", ""},   {"русский", ""},    {"Türkçe", ""},
        {"Tiếng Việt", ""},  {"ไทย", ""},          {"Indonesia", ""},  {"Melayu", ""},
        {"हिन्दी", ""},        {"čeština", ""},     {"עברית", ""},      {"Ελληνικά", ""},
        {"polski", ""},      {"svenska", ""},     {"dansk", ""},      {"suomi", ""},
        {"magyar", ""},      {"slovenčina", ""},  {"українська", ""}, {"Filipino", ""},
        {"hrvatski", ""},
    };
    return list;
}

namespace {

const Color kInk = Color::Hex(0x1F2A44);
const Color kPanel = Color::Hex(0xFFFFFF).WithAlpha(0.86f);
const Color kAccent = Color::Hex(0x3D7BF7);

// Creates an interface object and sets its whole rectangle. With equal anchors, size is the real
// size; with anchors stretched over the parent, size is added to the parent's span, so -60 means
// 60 units narrower than the parent.
Object* Ui(const char* name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    Object* o = Object::CreateUI(name, parent);
    o->rect->anchorMin = anchorMin;
    o->rect->anchorMax = anchorMax;
    o->rect->pivot = pivot;
    o->rect->anchoredPosition = pos;
    o->rect->sizeDelta = size;
    return o;
}

// Adds a text child that fills its parent less a small margin. The component is returned so that
// callers can adjust the style or keep the pointer for later updates.
Text* Label(Object* parent, const char* name, const std::string& s, int size, TextAnchor align, Color c = kInk) {
    Object* o = Object::CreateUI(name, parent);
    o->rect->Stretch(12, 6, 12, 6);
    auto* t = o->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = align;
    t->color = c;
    return t;
}

// Sliced drawing keeps the rounded corners in shape while the middle stretches to the object's
// size. The Image added here is also the one the grid later tints through GetComponent<Image>().
Image* Panel(Object* o, Color c, int radius = 28) {
    auto* img = o->AddComponent<Image>();
    img->sprite = BuiltinSprites::RoundedRect(radius);
    img->type = Image::Type::Sliced;
    img->color = c;
    return img;
}

// Counts taps and shows the last thing tapped.
class DemoStatus : public Component {
public:
    Text* label = nullptr;
    int taps = 0;
    std::string last = "nothing yet";
    // Nothing watches the fields, so callers must call this after changing taps or last. It does
    // nothing until a label is set.
    void Show() {
        if (label) label->text = "Taps: " + std::to_string(taps) + "   Last: " + last;
    }
};

// Swings the fill amounts and turns the world's square.
class DemoAnimator : public Component {
public:
    // Pointers to images owned by the scene's objects; BuildCanvas fills the list after BuildWorld
    // has created this component.
    std::vector<Image*> fills;
    Object* spinner = nullptr;
    void Update() override {
        float t = static_cast<float>(Time::time());
        // Swings between 0.15 and 0.95, so an image is not quite empty or full at the extremes.
        // The offset of 1.1 radians per index keeps the images out of step.
        for (size_t i = 0; i < fills.size(); ++i) fills[i]->fillAmount = 0.55f + 0.4f * std::sin(t * 1.3f + i * 1.1f);
        // Computed from the clock rather than added up per frame, so the speed does not depend on
        // the frame rate.
        if (spinner) spinner->transform.localRotationZ = t * 40.f;
    }
};

void BuildWorld() {
    Object* camObj = Object::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 9.6f;
    cam->backgroundColor = Color::Hex(0x0E1630);
    camObj->transform.localPosition = {0, 0, -10};

    // Hills and suns: sprites in draw order.
    auto sprite = [](const char* name, std::shared_ptr<Sprite> sp, Vec3 pos, Vec3 scale, Color c, int order) {
        Object* o = Object::Create(name);
        o->transform.localPosition = pos;
        o->transform.localScale = scale;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sp);
        r->color = c;
        r->sortingOrder = order;
        return o;
    };
    sprite("Moon", BuiltinSprites::Circle(), {3.2f, 7.6f, 0}, {2.2f, 2.2f, 1}, Color::Hex(0xFFF3C4), 0);
    sprite("Hill back", BuiltinSprites::Circle(), {-3.5f, -13.5f, 0}, {16, 10, 1}, Color::Hex(0x27406E), 1);
    sprite("Hill front", BuiltinSprites::Circle(), {4, -14.5f, 0}, {16, 10, 1}, Color::Hex(0x335C8E), 2);
    Object* spin = sprite("Spinner", BuiltinSprites::White(), {-3.6f, 7.6f, 0}, {1.4f, 1.4f, 1}, Color::Hex(0xFF7A59), 3);
    // Order 2 puts the halo behind the spinner (order 3) at the same position, although it is
    // created later.
    auto* halo = sprite("Halo", BuiltinSprites::Dot(), {-3.6f, 7.6f, 0}, {3.2f, 3.2f, 1}, Color::Hex(0xFF7A59).WithAlpha(0.5f), 2)
                     ->GetComponent<SpriteRenderer>();
    ColorTween(halo, Color::Hex(0xFFD166).WithAlpha(0.2f), {.time = 1.5f, .ease = Ease::EaseInOutSine, .loop = LoopType::PingPong});

    // A fan of gradient lines.
    Object* fan = Object::Create("Lines");
    fan->transform.localPosition = {0, 7.6f, 0};
    for (int i = 0; i < 9; ++i) {
        Object* o = Object::Create("Line", fan);
        auto* l = o->AddComponent<LineRenderer>();
        // The angles run from 200 to 340 degrees in steps of 17.5, so the fan opens downwards,
        // symmetric about 270. The middle line (i = 4) ends at x 0, y -1.4 - 0.2 = -1.6.
        float a = (200 + i * 17.5f) * kPi / 180.f;
        l->positions = {{0, 0, 0}, {std::cos(a) * 2.4f, std::sin(a) * 1.4f - 0.2f, 0}};
        l->colorGradient = Gradient(Color::Hex(0xFFD166), Color::Hex(0xEF476F).WithAlpha(0.1f));
        l->startWidth = 0.12f;
        l->endWidth = 0.03f;
        l->sortingOrder = 4;
    }

    // Snow over the whole screen, and a burst of sparks by the moon.
    Object* snow = Object::Create("Particle System_snow");
    // Just above the top edge, taking the camera's size of 9.6 as half the visible height, so
    // flakes drift into view instead of appearing in it.
    snow->transform.localPosition = {0, 10.2f, 0};
    auto* ps = snow->AddComponent<ParticleSystem>();
    ps->shape = EmitShape::Box;
    ps->shapeSize = {12, 0.2f};
    ps->rateOverTime = 24;
    ps->startLifetime = {9, 12};
    ps->startSpeed = {0.6f, 1.2f};
    ps->direction = -90;
    ps->spread = 20;
    ps->startSize = {0.08f, 0.22f};
    ps->startColor = Color::White().WithAlpha(0.85f);
    ps->colorOverLifetime = Gradient({{0, Color::White()}, {0.8f, Color::White()}, {1, Color::White().WithAlpha(0)}});
    ps->sortingOrder = 10;
    // Must follow the settings above, since the flakes are made from them. The shortest lifetime
    // is 9 s, so none of the roughly 24 * 8 = 192 flakes emitted has expired yet.
    ps->Simulate(8);  // the sky is already full when the scene opens

    Object* sparks = Object::Create("Sparks");
    sparks->transform.localPosition = {3.2f, 7.6f, 0};
    auto* sp = sparks->AddComponent<ParticleSystem>();
    // No steady stream: the sparks come only from the burst of 40 in each 2 s loop. They live 1.2
    // s at most, so one burst is gone before the next.
    sp->rateOverTime = 0;
    sp->burstCount = 40;
    sp->duration = 2;
    sp->loop = true;
    sp->startLifetime = {0.6f, 1.2f};
    sp->startSpeed = {1.5f, 3.5f};
    sp->spread = 180;
    sp->gravity = {0, -3};
    sp->startSize = {0.1f, 0.25f};
    sp->endSizeFactor = 0.2f;
    sp->startColor = Color::Hex(0xFFD166);
    sp->colorOverLifetime = Gradient(Color::White(), Color::White().WithAlpha(0));
    sp->sortingOrder = 11;

    auto* anim = camObj->AddComponent<DemoAnimator>();
    anim->spinner = spin;
}

void BuildCanvas() {
    Object::Create("EventSystem")->AddComponent<EventSystem>();
    Object* root = Object::CreateUI("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Worked out once, from the screen size at the moment the scene is built.
    scaler->matchWidthOrHeight = CanvasScaler::MatchForScreen(Camera::screenSize);
    auto* status = root->AddComponent<DemoStatus>();
    // There is no null check: the camera object and its animator must already exist, so BuildWorld
    // has to run first.
    auto* anim = Scenes::Find("Main Camera")->GetComponent<DemoAnimator>();

    // The rows hang from the top edge with fixed offsets: title 20 to 140, languages 150 to 590,
    // buttons 610 to 730, fills 750 to 920, and the scroll view from 950 down. Changing one height
    // means moving every row below it.
    Object* title = Ui("Title", root, {0, 1}, {1, 1}, {0, -20}, {-40, 120}, {0.5f, 1});
    Text* tt = Label(title, "TitleText", "Brindle interface demo", 64, TextAnchor::MiddleCenter, Color::White());
    tt->fontStyle = FontStyle::Bold;

    // Every language's own name in one wrapped, centred label.
    Object* langs = Ui("Languages", root, {0, 1}, {1, 1}, {0, -150}, {-60, 440}, {0.5f, 1});
    Panel(langs, kPanel);
    std::string all;
    // A no-break space keeps each dot with the name before it.
    for (auto& l : DemoLanguages()) all += (all.empty() ? "" : "\u00A0·  ") + std::string(l.ownName);
    Text* lt = Label(langs, "LanguagesText", all, 40, TextAnchor::MiddleCenter);
    // Replaces the 12 and 6 margins set by Label with wider ones for the long wrapped text.
    lt->rect()->Stretch(28, 16, 28, 16);
    lt->lineSpacing = 1.05f;

    // Buttons and the tap counter.
    Object* row = Ui("Buttons", root, {0, 1}, {1, 1}, {0, -610}, {-60, 120}, {0.5f, 1});
    // The pivot is on the left edge, so x is where the button starts: 0 to 300 for the first and
    // 320 to 620 for the second.
    auto button = [&](const char* name, const char* text, float x, bool interactable) {
        Object* b = Ui(name, row, {0, 0.5f}, {0, 0.5f}, {x, 0}, {300, 110}, {0, 0.5f});
        Panel(b, kAccent, 40);
        auto* btn = b->AddComponent<Button>();
        btn->interactable = interactable;
        Label(b, "Label", text, 44, TextAnchor::MiddleCenter, Color::White());
        return btn;
    };
    Button* tap = button("TapButton", "Tap me", 0, true);
    // Captures the pointer by value, because the handler runs long after this function has
    // returned.
    tap->onClick.AddListener([status] {
        status->taps++;
        status->last = "button";
        status->Show();
    });
    button("DisabledButton", "Disabled", 320, false);
    // The width is the row's less 660 and the centre is moved right by 330, so the panel runs from
    // 660 to the row's right end, leaving 40 after the second button.
    Object* st = Ui("Status", row, {0, 0}, {1, 1}, {330, 0}, {-660, 0}, {0.5f, 0.5f});
    Panel(st, kPanel);
    status->label = Label(st, "StatusText", "", 34, TextAnchor::MiddleLeft);
    // Lets a longer message shrink from 34 down to 18 to fit the panel.
    status->label->resizeTextForBestFit = true;
    status->label->resizeTextMinSize = 18;
    status->label->resizeTextMaxSize = 34;
    status->Show();

    // Filled images and a text field.
    Object* fills = Ui("Fills", root, {0, 1}, {1, 1}, {0, -750}, {-60, 170}, {0.5f, 1});
    const Image::FillMethod methods[3] = {Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial360};
    for (int i = 0; i < 3; ++i) {
        // Each back is 170 wide at a pitch of 190, so the three stand at 0, 190 and 380 with gaps
        // of 20.
        Object* back = Ui("FillBack", fills, {0, 0.5f}, {0, 0.5f}, {i * 190.f, 0}, {170, 170}, {0, 0.5f});
        Panel(back, kPanel, 20);
        // Stretched over the back and 24 smaller in both directions, which leaves a rim of 12 on
        // each side.
        Object* f = Ui("Fill", back, {0, 0}, {1, 1}, {}, {-24, -24});
        auto* img = f->AddComponent<Image>();
        img->sprite = i == 2 ? BuiltinSprites::Circle() : nullptr;
        img->type = Image::Type::Filled;
        img->fillMethod = methods[i];
        img->color = Color::Hex(i == 0 ? 0x06D6A0 : i == 1 ? 0xFFD166 : 0xEF476F);
        img->raycastTarget = false;
        anim->fills.push_back(img);
    }
    Object* field = Ui("InputField", fills, {1, 0.5f}, {1, 0.5f}, {0, 0}, {430, 130}, {1, 0.5f});
    Panel(field, Color::White(), 24);
    auto* input = field->AddComponent<InputField>();
    input->textComponent = Label(field, "Text", "", 40, TextAnchor::MiddleLeft);
    input->textComponent->horizontalOverflow = HorizontalWrapMode::Overflow;
    input->placeholder = Label(field, "Placeholder", "Type here…", 40, TextAnchor::MiddleLeft, kInk.WithAlpha(0.45f));
    input->characterLimit = 24;

    // A recycling grid of 500 cells in a masked scroll view.
    Object* view = Ui("ScrollView", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Replaces the zero position and size given above: 30 in from the sides, 150 up from the
    // bottom and 950 below the top, clear of the rows above.
    view->rect->SetOffsets({30, 150}, {-30, -950});
    Panel(view, Color::Hex(0x000000).WithAlpha(0.35f), 28);
    auto* scroll = view->AddComponent<ScrollRect>();
    Object* viewport = Ui("Viewport", view, {0, 0}, {1, 1}, {}, {-20, -20});
    viewport->AddComponent<RectMask2D>();
    Object* content = Ui("Content", viewport, {0, 1}, {1, 1}, {}, {0, 0}, {0.5f, 1});
    scroll->viewport = viewport;
    scroll->content = content;
    auto* grid = view->AddComponent<GridAdapter>();
    grid->scrollRect = scroll;
    // Three cells of 320 and two gaps of 14 take 988. On a canvas 1080 wide the view is 1020 and
    // the viewport 1000, so a line just fits.
    grid->cellsPerLine = 3;
    grid->cellSize = {320, 150};
    grid->spacing = {14, 14};
    grid->paddingStart = grid->paddingEnd = 10;
    // Builds a cell without item data; onUpdateCell fills it in. The child names "Number" and
    // "Name" must match the FindChild calls there, whose results are used unchecked.
    grid->createCell = [status](Object* parent) {
        Object* cell = Object::CreateUI("GridCell", parent);
        Panel(cell, Color::White(), 24);
        auto* b = cell->AddComponent<Button>();
        Text* num = Label(cell, "Number", "", 34, TextAnchor::UpperLeft, kAccent);
        num->fontStyle = FontStyle::Bold;
        Label(cell, "Name", "", 40, TextAnchor::LowerRight);
        // Reads the number when tapped, not when created: cells are reused for other items, and
        // the label holds the item shown now.
        b->onClick.AddListener([status, num] {
            status->taps++;
            status->last = "cell " + num->text;
            status->Show();
        });
        return cell;
    };
    grid->onUpdateCell = [](GridCell& c) {
        const auto& langs = DemoLanguages();
        // Wraps round the 29 languages, so item index 29, shown as #30, starts again with the
        // first.
        const DemoLanguage& l = langs[c.itemIndex % langs.size()];
        auto* num = c.root->FindChild("Number")->GetComponent<Text>();
        auto* name = c.root->FindChild("Name")->GetComponent<Text>();
        num->text = "#" + std::to_string(c.itemIndex + 1);
        name->text = l.ownName;
        // Assigned for every item, so a reused cell does not keep the hint of the language it
        // showed before.
        name->language = l.hint;
        // Seven shades from white (remainder 0) to full tint (remainder 6). As 7 is not a multiple
        // of the 3 cells per line, the shades shift from line to line.
        c.root->GetComponent<Image>()->color = Color::Lerp(Color::White(), Color::Hex(0xCFE0FF), (c.itemIndex % 7) / 6.f);
    };
    // Comes last, when the sizes and both callbacks are in place. 500 items at 3 per line make 167
    // lines, the last holding 2.
    grid->SetItemCount(500);
}

}  // namespace

// Only stores the builder under the scene's name; the objects are created when the scene is
// loaded.
void RegisterUiDemoScene() {
    Scenes::Register(kUiDemoScene, [](Scene&) {
        BuildWorld();
        BuildCanvas();
    });
}

}  // namespace engine
