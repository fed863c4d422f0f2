// Choosing marks one entry; only confirm changes the language (stored at once) and redraws the scene's labels.
#include "ui/LanguagePopupCtrl.h"

#include <algorithm>

#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/render/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/ChoiceBtnCtrl.h"
#include "ui/LocalLabels.h"
#include "ui/PopupMgr.h"
#include "ui/PopupSlide.h"

using namespace engine;

namespace {
// Keeps a tentative choice apart from the stored language. Each opening starts again from the
// stored one, a press on an entry moves the marks through ChoiceLanguage, and confirm goes through
// SetLanguege to store it and redraw, so closing instead discards the choice. Entries and
// languages are paired by index in two lists, which must be filled before the first activation
// because Init wires the buttons once.
void Sfx(const char* name) {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx(name, false, 1.0f);
}
}  // namespace

void LanguagePopupCtrl::Init() {
    for (size_t i = 0; i < _choiceBtn.size() && i < _language.size(); ++i) {
        ChoiceBtnCtrl* c = _choiceBtn[i];
        if (!c || !c->button) continue;
        const SystemLanguage lan = _language[i];
        c->button->onClick.RemoveAllListeners();
        c->button->onClick.AddListener([this, lan] {
            Sfx("Click");
            ChoiceLanguage(lan);
        });
    }
    if (closeBtn) {
        closeBtn->onClick.RemoveAllListeners();
        closeBtn->onClick.AddListener([this] {
            Sfx("Click_Back");
            Hide();
            // The close button would otherwise stay registered until the slide-out ends and its
            // own OnDisable runs.
            if (PopupMgr::instance) PopupMgr::instance->RemoveCloseBtnAtList(closeBtn->gameObject());
        });
    }
    if (confirmBtn) {
        confirmBtn->onClick.RemoveAllListeners();
        confirmBtn->onClick.AddListener([this] {
            Sfx("Click");
            SetLanguege();
            Hide();
        });
    }
    // The height must match the view's row layout: 29 entries give 20 + 120 * 29 = 3500 units.
    if (contentRt && contentRt->rect) contentRt->rect->sizeDelta.y = 20.f + 120.f * static_cast<float>(_choiceBtn.size());
    isInit = true;
}

void LanguagePopupCtrl::OnEnable() {
    if (backkeyLocker) backkeyLocker->SetActive(true);
    if (!isInit) Init();
    isHide = false;
    ChoiceLanguage(DataMgr::instance ? DataMgr::instance->Language() : SystemLanguage::English);
    // Needs the content height that Init has set, so it cannot run before it.
    ScrollTo(choiceLanguage);
    if (darkPanel && panelAlpha_ < 0) panelAlpha_ = darkPanel->color.a;
    popupslide::Enter(frameRt, darkPanel, panelAlpha_);
    StartRoutine(popupslide::SetActiveAfter(backkeyLocker, false));
}

void LanguagePopupCtrl::OnDisable() {
    isHide = true;
    StopAllRoutines();
}

void LanguagePopupCtrl::ChoiceLanguage(SystemLanguage language) {
    choiceLanguage = language;
    for (size_t i = 0; i < _choiceBtn.size() && i < _language.size(); ++i)
        if (_choiceBtn[i]) _choiceBtn[i]->Set(_language[i] == language);
}

void LanguagePopupCtrl::ScrollTo(SystemLanguage language) {
    if (!scroll || !contentRt || !contentRt->rect) return;
    const float view = scroll->ViewBounds().height;
    // Kept at zero or more so that the clamp below has a valid range when the list is shorter than
    // the view.
    const float room = std::max(0.f, contentRt->rect->sizeDelta.y - view);
    for (size_t i = 0; i < _choiceBtn.size() && i < _language.size(); ++i) {
        if (_language[i] != language || !_choiceBtn[i] || !_choiceBtn[i]->gameObject()->rect) continue;
        // Entries hang from the top of the content: their centre lies -anchoredPosition.y below its top edge.
        const float centre = -_choiceBtn[i]->gameObject()->rect->anchoredPosition.y;
        // With a view of 1140 and content of 3500, room is 2360. An entry centred at 1270 scrolls
        // to 700, the first (70) would give -500 and stays at 0, and the last (3430) would give
        // 2860 and stops at 2360.
        contentRt->rect->anchoredPosition.y = std::clamp(centre - view / 2, 0.f, room);
        scroll->StopMovement();
        return;
    }
}

void LanguagePopupCtrl::Hide() {
    if (isHide) return;
    isHide = true;
    popupslide::Exit(frameRt, darkPanel);
    StartRoutine(popupslide::SetActiveAfter(gameObject(), false));
}

void LanguagePopupCtrl::SetLanguege() {
    // The language is stored before the redraw, and the callback comes last so that it runs with
    // the labels already in the new language.
    if (DataMgr::instance) DataMgr::instance->Language(choiceLanguage);
    LocalLabels::ResetLocalizedText();
    SetLanguageText();
    if (onLanguageChanged) onLanguageChanged();
}

void LanguagePopupCtrl::SetLanguageText() {
    choiceLanguage = DataMgr::instance ? DataMgr::instance->Language() : choiceLanguage;
    if (!languageText) return;
    for (size_t i = 0; i < _choiceBtn.size() && i < _language.size(); ++i) {
        if (_language[i] != choiceLanguage || !_choiceBtn[i] || !_choiceBtn[i]->text) continue;
        // The settings label takes the entry's own name together with its font hint, since the
        // name may need another face than the label had before.
        languageText->text = _choiceBtn[i]->text->text;
        languageText->language = _choiceBtn[i]->text->language;
    }
}
