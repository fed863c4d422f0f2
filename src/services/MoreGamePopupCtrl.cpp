// Slides in from the right over a darkening panel; "Take a look" opens the store page, "Maybe later" closes.
#include "services/MoreGamePopupCtrl.h"

#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "data/LocalFormat.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/render/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/UiFactory.h"
#include "services/FirebaseMgr.h"
#include "ui/BackKeyLockerCtrl.h"
#include "ui/CloseBtnCtrl.h"
#include "ui/PopupMgr.h"
#include "ui/PopupSlide.h"

using namespace engine;
using uifactory::Place;
namespace Theme = ui::Theme;

namespace {
// Drives one reusable popup from its building to its store link. Build makes the objects and
// leaves them inactive; Show activates them and fills in the entry, while OnEnable wires the
// buttons once and starts the slide-in. Both buttons go through Hide, which slides the frame out
// and then deactivates the object. isHide marks a popup that is closed or closing, and info keeps
// the entry that OnConfirm opens.
void Sfx(const char* name) {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx(name, false, 1.0f);
}
std::string Breaks(const std::string& s) { return LocalFormat::LineBreaks(s); }
}  // namespace

void MoreGamePopupCtrl::Show(std::shared_ptr<const MoreGameInfo> entry) {
    // The object stays active until the slide-out ends, so an entry shown during that time is
    // ignored.
    if (gameObject()->ActiveSelf() || !entry) return;
    gameObject()->SetActive(true);
    const SystemLanguage lan = DataMgr::instance ? DataMgr::instance->language : SystemLanguage::English;
    if (const MoreGameDesc* d = entry->FindDesc(lan)) {
        if (text) text->text = Breaks(d->desc);
    }
    if (confirmText) confirmText->text = Common::GetLocalText("goToSee");
    if (cancelText) cancelText->text = Common::GetLocalText("nextTime");
    // An entry without a large image shows its icon here instead.
    if (descImage) descImage->sprite = entry->descSprite ? entry->descSprite : entry->sprite;
    // Moved last because the lines above still read entry.
    info = std::move(entry);
}

void MoreGamePopupCtrl::OnEnable() {
    // Held on during the slide-in; the routine started below switches it off again.
    if (backkeyLocker) backkeyLocker->SetActive(true);
    // The listeners stay on the buttons while the popup is disabled, so they are set on the first
    // enable only; adding them each time would run a tap's handler several times.
    if (!isInit) {
        if (cancelBtn) {
            cancelBtn->onClick.RemoveAllListeners();
            cancelBtn->onClick.AddListener([this] { OnCancel(); });
        }
        if (confirmBtn) {
            confirmBtn->onClick.RemoveAllListeners();
            confirmBtn->onClick.AddListener([this] { OnConfirm(); });
        }
        isInit = true;
    }
    isHide = false;
    // -1 means not read yet. The alpha is taken before the first slide is given the panel, and
    // later openings reuse it rather than whatever a slide left behind.
    if (darkPanel && panelAlpha_ < 0) panelAlpha_ = darkPanel->color.a;
    popupslide::Enter(frameRt, darkPanel, panelAlpha_);
    StartRoutine(popupslide::SetActiveAfter(backkeyLocker, false));
}

void MoreGamePopupCtrl::OnDisable() {
    // A popup disabled from outside counts as closed too, and its pending delayed switches are
    // dropped.
    isHide = true;
    StopAllRoutines();
}

void MoreGamePopupCtrl::OnCancel() {
    Sfx("Click_Back");
    Hide();
    if (PopupMgr::instance && cancelBtn) PopupMgr::instance->RemoveCloseBtnAtList(cancelBtn->gameObject());
}

void MoreGamePopupCtrl::OnConfirm() {
    Sfx("Click");
    Hide();
    if (!info) return;
    // A failed open is only logged, and the analytics event is sent either way.
    if (!Browser::OpenURL(info->linkUrl_android))
        engine::Log::Warning("MoreGame -> the store address cannot be opened: " + info->linkUrl_android);
    FirebaseMgr::LogContentType("MoreGameLinked", info->SpriteName());
}

void MoreGamePopupCtrl::Hide() {
    // A second tap during the slide-out must not start another exit and another deactivation.
    if (isHide) return;
    isHide = true;
    popupslide::Exit(frameRt, darkPanel);
    StartRoutine(popupslide::SetActiveAfter(gameObject(), false));
}

MoreGamePopupCtrl* MoreGamePopupCtrl::Build(Object* parent) {
    Object* root = uifactory::Node(parent, "MoreGamePopup", Place::Fill());
    auto* popup = root->AddComponent<MoreGamePopupCtrl>();
    popup->darkPanel = uifactory::MakeImage(root, "darkPanel", Place::Fill(), "", Theme::kDimPanel);
    Image* frame = uifactory::Panel(root, "frame", Place::Centre({0, 0}, {940, 1260}), Theme::kSurface);
    popup->frameRt = frame->gameObject();
    Object* f = frame->gameObject();
    popup->descImage = uifactory::MakeImage(f, "descImage", Place::At(0.5f, 1, {0, -390}, {860, 660}), "",
                                            Theme::kWhiteText);
    popup->descImage->preserveAspect = true;
    popup->text = uifactory::Label(f, "text", Place::At(0.5f, 1, {0, -870}, {860, 260}), "", Theme::kFontBody,
                                   Theme::kBlackText, TextAnchor::MiddleCenter);
    Text* cancelLabel = nullptr;
    Text* confirmLabel = nullptr;
    // The two buttons' offsets are 430 apart and each is 400 wide, so 30 is left between them.
    popup->cancelBtn = uifactory::TextButton(f, "cancelBtn", Place::At(0.5f, 0, {-215, 110}, {400, 130}), "",
                                             uifactory::ButtonStyle::Normal, &cancelLabel);
    popup->cancelBtn->gameObject()->AddComponent<CloseBtnCtrl>();
    popup->confirmBtn = uifactory::TextButton(f, "confirmBtn", Place::At(0.5f, 0, {215, 110}, {400, 130}), "",
                                              uifactory::ButtonStyle::Primary, &confirmLabel);
    cancelLabel->color = uifactory::ToColor(Theme::kGrayText);
    popup->cancelText = cancelLabel;
    popup->confirmText = confirmLabel;
    Object* locker = uifactory::Node(root, "backkeyLocker", Place::Fill());
    locker->AddComponent<BackKeyLockerCtrl>();
    locker->SetActive(false);
    popup->backkeyLocker = locker;
    root->SetActive(false);
    return popup;
}
