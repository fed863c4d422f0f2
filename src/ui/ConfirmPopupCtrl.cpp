// Slides in from the right over a darkening panel, locks the back key for its first half second, slides out left.
#include "ui/ConfirmPopupCtrl.h"

#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
void FadePanel(Image* panel, float to) {
    if (!panel) return;
    float from = panel->color.a;
    Tweens::StopAll(panel->gameObject());
    Tweens::Float(panel->gameObject(), from, to, {.time = 0.5f, .ease = Ease::Linear},
                  [panel](float a) { panel->SetAlpha(a); });
}
}  // namespace

bool ConfirmPopupCtrl::IsSingleButton() const { return confirmBtn && !confirmBtn->gameObject()->ActiveSelf(); }

void ConfirmPopupCtrl::Show(const std::string& contentStr, const std::string& yesStr, const std::string& noStr,
                            std::function<void()> action) {
    if (gameObject()->ActiveSelf()) return;
    bool single = noStr.empty();
    gameObject()->SetActive(true);
    if (text) text->text = contentStr;
    if (confirmBtn) confirmBtn->gameObject()->SetActive(!single);
    if (cancelBtn && cancelBtn->rect()) cancelBtn->rect()->anchoredPosition.x = single ? 0.f : -200.f;
    cb = std::move(action);
    if (confirmText) confirmText->text = yesStr;
    if (cancelText) {
        cancelText->text = single ? yesStr : noStr;
        cancelText->color = single ? confirmTextColor : cancelTextColor;
    }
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
        isInit = true;
    }
    isHide = false;
    if (darkPanel) {
        darkPanel->SetAlpha(0);
        FadePanel(darkPanel, 1);
    }
    if (frameRt) Common::MoveFromRight(frameRt, 0.5f, 0, 0, Ease::EaseInOutBack);
    StartRoutine(ReleaseLocker());
}

void ConfirmPopupCtrl::OnDisable() {
    isHide = true;
    StopAllRoutines();
}

Routine ConfirmPopupCtrl::ReleaseLocker() {
    co_await Seconds(0.5);
    if (backkeyLocker) backkeyLocker->SetActive(false);
}

void ConfirmPopupCtrl::OnCancel() {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Click_Back", false, 1.0f);
    bool single = confirmBtn && !confirmBtn->gameObject()->ActiveSelf();
    Hide();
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
    if (frameRt) Common::MoveToLeft(frameRt, 0.5f, 0, 0);
    FadePanel(darkPanel, 0);
    StartRoutine(DeactivateLater());
}

Routine ConfirmPopupCtrl::DeactivateLater() {
    co_await Seconds(0.5);
    gameObject()->SetActive(false);
}

Routine ShowConfirmPopupWhenFree(ConfirmPopupCtrl* popup, std::string content, std::string yes, std::string no,
                                 std::function<void()> cb) {
    Weak<ConfirmPopupCtrl> ref(popup);
    co_await Until([ref] { return !ref || !ref->gameObject()->ActiveSelf(); });
    if (ref) ref->Show(content, yes, no, std::move(cb));
}
