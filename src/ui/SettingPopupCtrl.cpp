// Slides in and out from the right with a swipe sound; it has no back-key locker of its own.
#include "ui/SettingPopupCtrl.h"

#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/UiFactory.h"
#include "services/PlatformMgr.h"
#include "ui/CloseBtnCtrl.h"
#include "ui/LocalLabels.h"
#include "ui/SettingCtrl.h"

using namespace engine;
using uifactory::Place;
namespace Theme = ui::Theme;

namespace {
void Sfx(const char* name) {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx(name, false, 1.0f);
}
}  // namespace

void SettingPopupCtrl::OnEnable() {
    if (!isInit) {
        if (closeBtn) {
            closeBtn->onClick.RemoveAllListeners();
            closeBtn->onClick.AddListener([this] {
                Sfx("Click_Back");
                Hide();
            });
        }
        isInit = true;
    }
    isHide = false;
    if (frameRt) Common::MoveFromRight(frameRt, 0.5f, 0, 0, Ease::EaseOutCubic);
    Sfx("Swipe");
}

void SettingPopupCtrl::OnDisable() {
    isHide = true;
    StopAllRoutines();
}

void SettingPopupCtrl::OnDestroy() {
    // The cloud store's refresh must not reach a screen that is gone.
    PlatformMgr::hooks.setSavedDataInfo = nullptr;
}

void SettingPopupCtrl::Hide() {
    if (isHide) return;
    isHide = true;
    if (frameRt) Common::MoveToRight(frameRt, 0.5f, 0, 0, Ease::EaseOutCubic);
    Sfx("Swipe");
    (void)StartRoutine(DeactivateLater());
}

Routine SettingPopupCtrl::DeactivateLater() {
    co_await Seconds(0.5);
    gameObject()->SetActive(false);
}

SettingPopupCtrl* SettingPopupCtrl::Build(Object* parent, ConfirmPopupCtrl* confirmPopup) {
    Object* root = uifactory::Node(parent, "SettingPopup", Place::Fill());
    auto* popup = root->AddComponent<SettingPopupCtrl>();
    // Catches taps so the board underneath never gets them while the popup is open.
    uifactory::MakeImage(root, "blocker", Place::Fill(), "", Theme::kDimPanel.WithAlpha(90));
    Image* frame = uifactory::MakeImage(root, "frame", Place::Fill(), "", Theme::kBackground);
    frame->rect()->Stretch(0, 0, 0, 0);
    popup->frameRt = frame->gameObject();
    Object* f = frame->gameObject();
    Image* header = uifactory::MakeImage(f, "header", Place{{0, 1}, {1, 1}, {0, -100}, {0, 200}, {0.5f, 0.5f}}, "",
                                         Theme::kSurface);
    Text* title = uifactory::Label(header->gameObject(), "title", Place::Centre({0, 0}, {700, 120}), "",
                                   Theme::kFontTitle, Theme::kBlackText, TextAnchor::MiddleCenter, true);
    LocalLabels::SetLocalText(title, "tab_settings");
    popup->closeBtn = uifactory::IconButton(header->gameObject(), "closeBtn", Place::At(1, 0.5f, {-90, 0}, {110, 110}),
                                            "icon_out_black", Theme::kIconBlack);
    popup->closeBtn->gameObject()->AddComponent<CloseBtnCtrl>();
    // One layout width in the middle, so on a wide screen the rows, the cloud buttons and the other games
    // keep to the same columns instead of spreading to the edges.
    Object* body = uifactory::Node(f, "body", Place{{0.5f, 0}, {0.5f, 1}, {0, -110}, {Theme::kReferenceWidth, -220},
                                                    {0.5f, 0.5f}});
    popup->settingCtrl = SettingCtrl::Build(body, root);
    popup->settingCtrl->confirmPopupCtrl = confirmPopup;
    SettingCtrl* s = popup->settingCtrl;
    // The popup's own title already says "Settings": the first section's caption would repeat it.
    if (!s->_contentRt.empty())
        if (Object* caption = s->_contentRt.front()->FindChild("title")) caption->SetActive(false);
    PlatformMgr::hooks.setSavedDataInfo = [s] { s->SetSavedDataInfo(); };
    root->SetActive(false);
    return popup;
}
