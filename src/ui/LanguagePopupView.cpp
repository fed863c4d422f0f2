// Layout of the language popup in the theme: entries 120 units apart, as the controller's content height expects.
#include "ui/LanguagePopupView.h"

#include "data/LanguageInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/UiFactory.h"
#include "ui/BackKeyLockerCtrl.h"
#include "ui/ChoiceBtnCtrl.h"
#include "ui/CloseBtnCtrl.h"
#include "ui/LanguagePopupCtrl.h"
#include "ui/LocalLabels.h"

using namespace engine;
using uifactory::Place;
namespace Theme = ui::Theme;

namespace languagepopup {

// Builds the popup's object tree and hands the controller the pointers it works with; no button
// gets a listener here, as the controller adds them when it is first enabled. The tree is a
// dimming panel and a frame that holds the title, the close button, a masked scrolling list and
// the confirm button. One loop makes a row per language and fills the controller's two parallel
// lists. The root is switched off at the end, so activating it later is what opens the popup.
LanguagePopupCtrl* Build(Object* parent) {
    Object* root = uifactory::Node(parent, "LanguagePopup", Place::Fill());
    auto* popup = root->AddComponent<LanguagePopupCtrl>();
    // The alpha of this colour is what the controller reads at the first showing and darkens the
    // panel to.
    popup->darkPanel = uifactory::MakeImage(root, "darkPanel", Place::Fill(), "", Theme::kDimPanel);
    Image* frame = uifactory::Panel(root, "frame", Place::Centre({0, 0}, {900, 1500}), Theme::kSurface);
    popup->frameRt = frame->gameObject();
    Object* f = frame->gameObject();

    Text* title = uifactory::Label(f, "title", Place::At(0.5f, 1, {0, -80}, {700, 100}), "", Theme::kFontHeading,
                                   Theme::kBlackText, TextAnchor::MiddleCenter, true);
    // The label is created empty; its text comes from the key, at once or at the first redraw
    // after the localisation manager exists.
    LocalLabels::SetLocalText(title, "languageTitle");
    popup->closeBtn = uifactory::IconButton(f, "closeBtn", Place::At(1, 1, {-80, -80}, {96, 96}), "icon_close",
                                            Theme::kIconBlack);
    popup->closeBtn->gameObject()->AddComponent<CloseBtnCtrl>();

    // The scrolling list between the title and the confirm button.
    Object* view = uifactory::Node(f, "ScrollView", Place::Fill());
    view->rect->Stretch(40, 200, 40, 160);
    uifactory::MakeImage(view, "back", Place::Fill(), "", Theme::kSurfaceAlt);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    Object* viewport = uifactory::Node(view, "Viewport", Place::Fill());
    viewport->AddComponent<RectMask2D>();
    // Anchored and pivoted at the top edge, so added height grows downwards and a positive y
    // scrolls towards later entries. The height is 0 until the controller's Init sets it.
    Object* content = uifactory::Node(viewport, "Content", Place{{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}});
    scroll->viewport = viewport;
    scroll->content = content;
    popup->contentRt = content;
    popup->scroll = scroll;

    const auto languages = Languages();
    int i = 0;
    for (const LanguageInfo& lang : languages) {
        // Row 0 is centred 70 below the top and 104 high, so it covers 18 to 122; row 1 starts at
        // 138, a gap of 16. With 29 rows the last ends at 3482, which leaves the same 18 below it
        // in a content height of 3500.
        Place row{{0, 1}, {1, 1}, {0, -70.f - 120.f * static_cast<float>(i)}, {-40, 104}, {0.5f, 0.5f}};
        Image* back = uifactory::MakeImage(content, std::string("lang_") + std::string(lang.code), row, "button_normal",
                                           Theme::kWhiteText);
        auto* btn = back->gameObject()->AddComponent<Button>();
        btn->targetGraphic = back;
        // A chosen entry is not interactable: keep it looking like the others rather than greyed.
        btn->colors.disabledColor = Color(1, 1, 1, 1);
        auto* choice = back->gameObject()->AddComponent<ChoiceBtnCtrl>();
        choice->button = btn;
        choice->text = uifactory::Label(back->gameObject(), "Text", Place::Fill(), std::string(lang.ownName),
                                        Theme::kFontBody, Theme::kBlackText, TextAnchor::MiddleLeft);
        // The wider inset on the right keeps the name clear of the check mark.
        choice->text->rect()->Stretch(48, 0, 130, 0);
        // Each name is drawn with the hint of its own language, whatever language the game is set
        // to; the controller copies this hint to the settings label.
        choice->text->language = LocalLabels::FontHint(lang.language);
        choice->checkIcon = uifactory::MakeImage(back->gameObject(), "check", Place::At(1, 0.5f, {-70, 0}, {64, 64}),
                                                 "check_mark", Theme::kPrimary);
        // A press on the mark has to reach the row's button beneath it.
        choice->checkIcon->raycastTarget = false;
        choice->color_on = uifactory::ToColor(Theme::kPrimaryDark);
        choice->color_off = uifactory::ToColor(Theme::kBlackText);
        // Both lists grow together, since the controller matches an entry to its language by index
        // alone.
        popup->_choiceBtn.push_back(choice);
        popup->_language.push_back(lang.language);
        ++i;
    }

    Text* confirmLabel = nullptr;
    popup->confirmBtn = uifactory::TextButton(f, "confirmBtn", Place::At(0.5f, 0, {0, 100}, {520, 130}), "",
                                              uifactory::ButtonStyle::Primary, &confirmLabel);
    LocalLabels::SetLocalText(confirmLabel, "confirm");

    Object* locker = uifactory::Node(root, "backkeyLocker", Place::Fill());
    locker->AddComponent<BackKeyLockerCtrl>();
    // Off until the popup opens: the locker registers with the popup manager when it is enabled,
    // and the controller switches it on for the start of each showing.
    locker->SetActive(false);
    popup->backkeyLocker = locker;
    root->SetActive(false);
    return popup;
}

}  // namespace languagepopup
