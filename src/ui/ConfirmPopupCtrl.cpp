// Slides in from the right over a darkening panel, locks the back key for its first half second, slides out left.
#include "ui/ConfirmPopupCtrl.h"

#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PopupSlide.h"

using namespace engine;

// Runs one message box through a showing: Show sets the texts and picks one or two buttons,
// OnEnable starts the slide-in, and a press goes through OnCancel or OnConfirm to Hide, which
// deactivates the object after it has slid out. The one-button mode is not stored but read from
// the confirm button being switched off. isHide keeps a closing from starting twice, and cb holds
// the action of the current showing.
bool ConfirmPopupCtrl::IsSingleButton() const { return confirmBtn && !confirmBtn->gameObject()->ActiveSelf(); }

void ConfirmPopupCtrl::Show(const std::string& contentStr, const std::string& yesStr, const std::string& noStr,
                            std::function<void()> action) {
    if (gameObject()->ActiveSelf()) return;
    bool single = noStr.empty();
    // Activation comes before the rest because OnEnable records the label colours and button looks
    // at the first showing; the lines below use those records and overwrite the originals.
    gameObject()->SetActive(true);
    if (text) text->text = contentStr;
    if (confirmBtn) confirmBtn->gameObject()->SetActive(!single);
    // In a notice the cancel button is the one that stays: it moves from x -200 to 0 and carries
    // yesStr.
    if (cancelBtn && cancelBtn->rect()) cancelBtn->rect()->anchoredPosition.x = single ? 0.f : -200.f;
    cb = std::move(action);
    if (confirmText) confirmText->text = yesStr;
    if (cancelText) {
        cancelText->text = single ? yesStr : noStr;
        cancelText->color = single ? confirmTextColor : cancelTextColor;
    }
    // A notice's one button takes the confirm button's look with the confirm label colour, so the label reads.
    Wear(cancelBtn, single ? confirmLook_ : cancelLook_);
}

ConfirmPopupCtrl::Look ConfirmPopupCtrl::LookOf(const Button* b) {
    const auto* img = b ? dynamic_cast<const Image*>(b->targetGraphic) : nullptr;
    // A button whose target graphic is missing or is no Image falls back to the Image on its own
    // object. With neither, the look stays empty and Wear leaves the button as it is.
    if (!img && b) img = b->gameObject()->GetComponent<Image>();
    return img ? Look{img->sprite, img->color} : Look{};
}

void ConfirmPopupCtrl::Wear(Button* b, const Look& look) {
    auto* img = b ? dynamic_cast<Image*>(b->targetGraphic) : nullptr;
    if (!img && b) img = b->gameObject()->GetComponent<Image>();
    if (!img || !look.sprite) return;
    img->sprite = look.sprite;
    img->color = look.color;
}

void ConfirmPopupCtrl::OnEnable() {
    if (backkeyLocker) backkeyLocker->SetActive(true);
    if (!isInit) {
        if (cancelBtn) {
            cancelBtn->onClick.RemoveAllListeners();
            cancelBtn->onClick.AddListener([this] { OnCancel(); });
        }
        if (confirmBtn) {
            confirmBtn->onClick.RemoveAllListeners();
            confirmBtn->onClick.AddListener([this] { OnConfirm(); });
        }
        if (cancelText) cancelTextColor = cancelText->color;
        if (confirmText) confirmTextColor = confirmText->color;
        cancelLook_ = LookOf(cancelBtn);
        confirmLook_ = LookOf(confirmBtn);
        isInit = true;
    }
    isHide = false;
    // The panel darkens to the alpha it was given in the scene.
    if (darkPanel && panelAlpha_ < 0) panelAlpha_ = darkPanel->color.a;
    popupslide::Enter(frameRt, darkPanel, panelAlpha_);
    StartRoutine(popupslide::SetActiveAfter(backkeyLocker, false));
}

void ConfirmPopupCtrl::OnDisable() {
    isHide = true;
    StopAllRoutines();
}

void ConfirmPopupCtrl::OnCancel() {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Click_Back", false, 1.0f);
    bool single = confirmBtn && !confirmBtn->gameObject()->ActiveSelf();
    Hide();
    // The action leaves cb before it runs, so a second press during the slide-out finds nothing to
    // call. In a notice this button runs the action; in a question the action is discarded.
    auto action = std::move(cb);
    cb = nullptr;
    if (single && action) action();
}

void ConfirmPopupCtrl::OnConfirm() {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Click", false, 1.0f);
    Hide();
    auto action = std::move(cb);
    cb = nullptr;
    if (action) action();
}

void ConfirmPopupCtrl::Hide() {
    if (isHide) return;
    isHide = true;
    popupslide::Exit(frameRt, darkPanel);
    StartRoutine(popupslide::SetActiveAfter(gameObject(), false));
}

Routine ShowConfirmPopupWhenFree(ConfirmPopupCtrl* popup, std::string content, std::string yes, std::string no,
                                 std::function<void()> cb) {
    // The popup may be destroyed during the wait. The weak reference then ends the wait, and cb is
    // dropped without being called.
    Weak<ConfirmPopupCtrl> ref(popup);
    co_await Until([ref] { return !ref || !ref->gameObject()->ActiveSelf(); });
    if (ref) ref->Show(content, yes, no, std::move(cb));
}
