// Back key handling: press the newest close button, or ask to leave the game from the main scene.
#include "ui/PopupMgr.h"

#include <algorithm>

#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "ui/CloseBtnCtrl.h"
#include "ui/ConfirmPopupCtrl.h"

PopupMgr* PopupMgr::instance = nullptr;

void PopupMgr::Awake() { instance = this; }
void PopupMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PopupMgr::PollBackKey() {
    if (!engine::Input::BackKeyDown() || !instance) return;
    if (instance->IsBackKeyLocked()) return;
    instance->ClosePopup();
}

void PopupMgr::Init() {
    _backKeyLocker.clear();
    _closeBtns.clear();
}

void PopupMgr::AddCloseBtnAtList(engine::Object* btn) { _closeBtns.push_back(btn); }

void PopupMgr::RemoveCloseBtnAtList(engine::Object* btn) {
    auto it = std::find(_closeBtns.begin(), _closeBtns.end(), btn);
    if (it == _closeBtns.end()) return;
    // A permanent button stays registered while its own object is switched on.
    if (auto* c = btn->GetComponent<CloseBtnCtrl>(); c && c->isDontRemove && btn->ActiveSelf()) return;
    _closeBtns.erase(it);
}

bool PopupMgr::PressNewest() {
    engine::Object* last = _closeBtns.back();
    auto* button = last->GetComponent<engine::Button>();
    if (!button || !button->enabled() || !last->ActiveInHierarchy()) return false;
    button->onClick.Invoke();
    RemoveCloseBtnAtList(last);
    return true;
}

void PopupMgr::ClosePopup() {
    if (!_closeBtns.empty()) {
        PressNewest();
        return;
    }
    if (!DataMgr::instance || DataMgr::instance->currentScene != SCENE::Main) return;
    for (engine::Object* p : mainBlockingPopups)
        if (p && p->ActiveInHierarchy()) return;
    if (mainConfirmPopup && mainConfirmPopup->gameObject()->ActiveInHierarchy()) return;
    if (!mainConfirmPopup) return;
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Click_Back", false, 1.0f);
    mainConfirmPopup->Show(Common::GetLocalText("askExit"), Common::GetLocalText("exit"), Common::GetLocalText("no"),
                           [this] { ExitGame(); });
}

void PopupMgr::CloseAllPopup() {
    // An entry that cannot be pressed, or a permanent one that stays after its press, ends the run;
    // the bound guards against buttons that open new popups as they close.
    for (size_t guard = _closeBtns.size() * 2 + 1; !_closeBtns.empty() && guard > 0; --guard) {
        size_t before = _closeBtns.size();
        if (!PressNewest() || _closeBtns.size() >= before) break;
    }
}

void PopupMgr::ExitGame() {
    if (DataMgr::instance) DataMgr::instance->SaveUserDataNow();
    if (quitHook) quitHook();
    else engine::World::Get().RequestQuit();
}

void PopupMgr::AddBackKeyLocker(engine::Object* obj) {
    if (std::find(_backKeyLocker.begin(), _backKeyLocker.end(), obj) == _backKeyLocker.end())
        _backKeyLocker.push_back(obj);
}

void PopupMgr::RemoveBackKeyLocker(engine::Object* obj) {
    _backKeyLocker.erase(std::remove(_backKeyLocker.begin(), _backKeyLocker.end(), obj), _backKeyLocker.end());
}
