// Building blocks for the scene builders: canvases, panels, labels, buttons and popups in the game's theme.
#include "screens/UiFactory.h"

#include "art/UiSpritePainter.h"
#include "data/Common.h"
#include "data/LocalFormat.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinSprites.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "services/RankInfo.h"
#include "ui/BackKeyLockerCtrl.h"
#include "services/ShareSheet.h"
#include "ui/CloseBtnCtrl.h"
#include "ui/ToastCtrl.h"
#include "ui/ConfirmPopupCtrl.h"

using engine::Object;
namespace Theme = ui::Theme;

namespace uifactory {

// Builds interface objects in layers: Node creates an object and copies a Place into its
// rectangle, MakeImage and Label add a graphic to such a node, and the buttons, the confirmation
// popup and the leaderboard row are put together from those. Theme colours pass through ToColor,
// and sprites come by name from one atlas, painted at its first use and shared for the rest of the
// run. RankRowView::Init later fills the row that BuildRankRow lays out.
engine::Color ToColor(ui::ThemeColor c) { return {c.R(), c.G(), c.B(), c.A()}; }

// The atlas is a function-local static, so the first call pays for the painting, and later calls
// hand out another reference to the same atlas.
std::shared_ptr<engine::SpriteAtlas> UiAtlas() {
    // Painting takes a moment, and the sprites never change during a run.
    static std::shared_ptr<engine::SpriteAtlas> atlas = [] {
        auto a = std::make_shared<engine::SpriteAtlas>();
        a->name = "ui_sa";
        for (const auto& [name, s] : art::PaintUiSprites(1.0)) {
            // A sprite skipped here is absent from the atlas, so UiSprite logs its name when
            // something asks for it.
            if (s.image.Empty()) continue;
            auto tex = engine::Texture::Create(s.image.width, s.image.height, engine::PixelFormat::RGBA32,
                                               s.image.rgba.data());
            tex->name = name;
            engine::SpriteBorder border{static_cast<float>(s.borderLeft), static_cast<float>(s.borderBottom),
                                        static_cast<float>(s.borderRight), static_cast<float>(s.borderTop)};
            auto sprite = engine::Sprite::Create(tex, {}, {0.5f, 0.5f}, 100, border);
            sprite->name = name;
            a->Add(sprite);
        }
        return a;
    }();
    return atlas;
}

std::shared_ptr<engine::Sprite> UiSprite(const std::string& name) {
    auto s = UiAtlas()->GetSprite(name);
    if (!s) engine::Log::Error("NOT FOUND SPRITE -> " + name);
    return s;
}

Object* MakeCanvas(const std::string& name, int sortingOrder, float match, engine::CanvasScaler** scalerOut,
                   engine::Canvas** canvasOut) {
    Object* o = Object::CreateUI(name);
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {Theme::kReferenceWidth, Theme::kReferenceHeight};
    scaler->matchWidthOrHeight = match;
    if (scalerOut) *scalerOut = scaler;
    if (canvasOut) *canvasOut = canvas;
    return o;
}

// The size means two things, depending on the anchors. With equal anchors, as from Place::At, it
// is the object's own size; with anchors at 0 and 1, as from Place::Fill, it is added to the
// parent's size, so {0, 0} covers the parent exactly.
Object* Node(Object* parent, const std::string& name, const Place& p) {
    Object* o = Object::CreateUI(name, parent);
    engine::RectTransform& r = *o->rect;
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.pos;
    r.sizeDelta = p.size;
    return o;
}

engine::Image* MakeImage(Object* parent, const std::string& name, const Place& place, const std::string& spriteName,
                         ui::ThemeColor color) {
    Object* o = Node(parent, name, place);
    auto* img = o->AddComponent<engine::Image>();
    img->color = ToColor(color);
    // An empty name skips the lookup and leaves a flat colour without a log line; an unknown name
    // is logged and leaves the sprite null.
    if (!spriteName.empty()) {
        img->sprite = UiSprite(spriteName);
        // Slicing stretches the middle and keeps the corners, so a framed sprite fits any shape. A
        // sprite without borders keeps its proportions instead and may not fill its place.
        if (img->sprite && !img->sprite->border.IsZero()) img->type = engine::Image::Type::Sliced;
        else img->preserveAspect = true;
    }
    return img;
}

engine::Image* Panel(Object* parent, const std::string& name, const Place& place, ui::ThemeColor color, bool dark) {
    engine::Image* img = MakeImage(parent, name, place, dark ? "panel_dark" : "popup_frame", color);
    // Without its atlas sprite a panel would be a square block, so a generated rounded one is
    // used. The type is set here because MakeImage had no sprite to slice.
    if (!img->sprite) {
        img->sprite = engine::BuiltinSprites::RoundedRect(static_cast<int>(Theme::kRadiusLarge));
        img->type = engine::Image::Type::Sliced;
    }
    return img;
}

engine::Text* Label(Object* parent, const std::string& name, const Place& place, const std::string& text, int fontSize,
                    ui::ThemeColor color, engine::TextAnchor align, bool bold) {
    Object* o = Node(parent, name, place);
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = ToColor(color);
    t->alignment = align;
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    // Text too long for its box shrinks, down to half its size but not below 10: a 96 label may go
    // to 48, a 16 one to 10 rather than 8.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = fontSize;
    t->resizeTextMinSize = std::max(10, fontSize / 2);
    return t;
}

namespace {

struct StyleLook {
    const char* sprite;
    ui::ThemeColor tint;
    ui::ThemeColor text;
};

// Accent and Normal share one sprite and differ in the tint, which multiplies the sprite's
// colours, so a white tint leaves them as painted.
StyleLook LookOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary: return {"button_primary", Theme::kWhiteText, Theme::kWhiteText};
        case ButtonStyle::Accent: return {"button_normal", Theme::kAccent, Theme::kWhiteText};
        case ButtonStyle::Normal: break;
    }
    return {"button_normal", Theme::kWhiteText, Theme::kBlackText};
}

}  // namespace

engine::Button* TextButton(Object* parent, const std::string& name, const Place& place, const std::string& text,
                           ButtonStyle style, engine::Text** labelOut) {
    const StyleLook look = LookOf(style);
    engine::Image* img = MakeImage(parent, name, place, look.sprite, look.tint);
    auto* btn = img->gameObject()->AddComponent<engine::Button>();
    btn->targetGraphic = img;
    engine::Text* label = Label(img->gameObject(), "Text", Place::Fill(), text, Theme::kFontButton, look.text,
                                engine::TextAnchor::MiddleCenter, true);
    // Replaces the plain fill with a margin at the left and right, so a long caption shrinks
    // before it touches the button's ends.
    label->rect()->Stretch(Theme::kSpaceM, 0, Theme::kSpaceM, 0);
    if (labelOut) *labelOut = label;
    return btn;
}

engine::Button* IconButton(Object* parent, const std::string& name, const Place& place, const std::string& spriteName,
                           ui::ThemeColor tint, bool backed) {
    engine::Image* target = nullptr;
    Object* o = nullptr;
    if (backed) {
        target = MakeImage(parent, name, place, "dot", Theme::kSurface);
        o = target->gameObject();
        engine::Image* icon = MakeImage(o, "Icon", Place::Fill(), spriteName, tint);
        // A fifth stays free on each side, so the icon takes the middle 60 %: 60 of a 100 wide
        // button. This reads place.size as the real size, so a backed button needs Place::At or
        // Centre; Fill has size 0.
        icon->rect()->Stretch(place.size.x * 0.2f, place.size.y * 0.2f, place.size.x * 0.2f, place.size.y * 0.2f);
        icon->raycastTarget = false;
    } else {
        target = MakeImage(parent, name, place, spriteName, tint);
        o = target->gameObject();
    }
    auto* btn = o->AddComponent<engine::Button>();
    btn->targetGraphic = target;
    return btn;
}

engine::Button* ActionButton(Object* parent, const std::string& name, const Place& place, const std::string& spriteName,
                             const std::string& caption, ButtonStyle style) {
    const StyleLook look = LookOf(style);
    engine::Image* back = MakeImage(parent, name, place, look.sprite, look.tint);
    Object* o = back->gameObject();
    // The parts scale with the height, so place needs a real size here too. At a height of 200 the
    // icon spans 30 to 114 from the top and the caption 124 to 188, which leaves 10 between them.
    const float h = place.size.y;
    engine::Image* icon =
        MakeImage(o, "Icon", Place::At(0.5f, 1.0f, {0, -h * 0.36f}, {h * 0.42f, h * 0.42f}), spriteName, look.text);
    icon->raycastTarget = false;
    engine::Text* label = Label(o, "Text", Place::At(0.5f, 0.0f, {0, h * 0.22f}, {place.size.x - 16, h * 0.32f}),
                                caption, Theme::kFontSmall, look.text, engine::TextAnchor::MiddleCenter, true);
    (void)label;
    auto* btn = o->AddComponent<engine::Button>();
    btn->targetGraphic = back;
    return btn;
}

ConfirmPopupCtrl* BuildConfirmPopup(Object* parent) {
    Object* root = Node(parent, "ConfirmPopup", Place::Fill());
    auto* popup = root->AddComponent<ConfirmPopupCtrl>();
    engine::Image* dark = MakeImage(root, "darkPanel", Place::Fill(), "", Theme::kDimPanel);
    popup->darkPanel = dark;
    engine::Image* frame = Panel(root, "frame", Place::Centre({0, 0}, {900, 620}), Theme::kSurface);
    popup->frameRt = frame->gameObject();
    popup->text = Label(frame->gameObject(), "text", Place::Centre({0, 90}, {800, 340}), "", Theme::kFontBody,
                        Theme::kBlackText, engine::TextAnchor::MiddleCenter);
    popup->text->resizeTextForBestFit = true;
    engine::Text* cancelLabel = nullptr;
    engine::Text* confirmLabel = nullptr;
    // Positions are offsets from the frame's centre. Across, the buttons span 20 to 380 on either
    // side, so 40 lies between them; down, the text box ends at -80 and the buttons start at -135.
    popup->cancelBtn = TextButton(frame->gameObject(), "cancelBtn", Place::Centre({-200, -200}, {360, 130}), "",
                                  ButtonStyle::Normal, &cancelLabel);
    popup->cancelBtn->gameObject()->AddComponent<CloseBtnCtrl>();
    popup->confirmBtn = TextButton(frame->gameObject(), "confirmBtn", Place::Centre({200, -200}, {360, 130}), "",
                                   ButtonStyle::Primary, &confirmLabel);
    popup->cancelText = cancelLabel;
    popup->confirmText = confirmLabel;
    cancelLabel->color = ToColor(Theme::kGrayText);
    Object* locker = Node(root, "backkeyLocker", Place::Fill());
    locker->AddComponent<BackKeyLockerCtrl>();
    locker->SetActive(false);
    popup->backkeyLocker = locker;
    root->SetActive(false);
    return popup;
}

}  // namespace uifactory

// ---- the player's leaderboard row ------------------------------------------------------------------


void RankRowView::Init(const RankInfo* info, bool isList) {
    (void)isList;
    // A rank of 0 or less counts as unranked, even when the entry has a name and points: the row
    // shows "-" and takes the grade of rank 0.
    const bool known = info && info->rank > 0;
    if (rankText) rankText->text = known ? std::to_string(info->rank) : "-";
    if (nameText) nameText->text = info ? info->userName : "";
    if (pointText) pointText->text = info && info->point > 0 ? LocalFormat::Number(info->point) : "-";
    const std::string grade = Common::GetRankGrade(known ? info->rank : 0);
    if (gradeIcon) {
        // Asks the atlas directly, not through UiSprite, so a grade without a mark hides the icon
        // with no error in the log.
        gradeIcon->sprite = uifactory::UiAtlas()->GetSprite("icon_grade_" + grade + "_black");
        gradeIcon->gameObject()->SetActive(gradeIcon->sprite != nullptr);
    }
    if (back) {
        // With no sprite of that name the row keeps its present background.
        if (auto s = uifactory::UiAtlas()->GetSprite(Common::GetRankItemSpriteName(grade))) back->sprite = s;
    }
}

namespace uifactory {

RankRowView* BuildRankRow(Object* parent, const std::string& name, const Place& place) {
    engine::Image* back = MakeImage(parent, name, place, "rank_box_normal", Theme::kWhiteText);
    Object* o = back->gameObject();
    auto* row = o->AddComponent<RankRowView>();
    row->back = back;
    const float h = place.size.y, w = place.size.x;
    row->rankText = Label(o, "rank", Place::At(0, 0.5f, {90, 0}, {150, h * 0.7f}), "-", Theme::kFontHeading,
                          Theme::kBlackText, engine::TextAnchor::MiddleCenter, true);
    row->gradeIcon = MakeImage(o, "grade", Place::At(0, 0.5f, {220, 0}, {h * 0.6f, h * 0.6f}), "icon_grade_F_black");
    // The name takes the width left by the fixed columns, so w must be above 620. At w = 1000 it
    // is 380 wide and centred at 480, from 290 to 670; the points start at 680.
    row->nameText = Label(o, "name", Place::At(0, 0.5f, {290 + (w - 620) / 2, 0}, {w - 620, h * 0.6f}), "",
                          Theme::kFontBody, Theme::kBlackText, engine::TextAnchor::MiddleLeft);
    row->pointText = Label(o, "point", Place::At(1, 0.5f, {-170, 0}, {300, h * 0.6f}), "-", Theme::kFontHeading,
                           Theme::kPrimaryDark, engine::TextAnchor::MiddleRight, true);
    return row;
}

ToastCtrl* BuildShareNotice(Object* parent) {
    ToastCtrl* toast = ToastCtrl::Build(parent);
    // The listener belongs to ShareSheet, not to this toast. It captures nothing, so it holds no
    // pointer to a toast that may be gone after a scene change.
    ShareSheet::Listener() = [](const ShareOutcome& o) { ToastCtrl::ShowNotice(ShareSheet::NoticeText(o)); };
    return toast;
}

}  // namespace uifactory
