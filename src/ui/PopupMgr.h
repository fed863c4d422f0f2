// The popup stack: close buttons of what is open (newest last) and the objects that lock the back key.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

class ConfirmPopupCtrl;

class PopupMgr : public engine::Component {
public:
    static PopupMgr* instance;

    std::vector<engine::Object*> _backKeyLocker;
    std::vector<engine::Object*> _closeBtns;

    // What the exit question needs from the main scene; set by the main scene's controller.
    ConfirmPopupCtrl* mainConfirmPopup = nullptr;
    // Popups of the main scene during which the back key does nothing (other games, language, help, ...).
    std::vector<engine::Object*> mainBlockingPopups;
    // Quits the application (the frame loop finishes the frame, so end-of-frame saves still run).
    std::function<void()> quitHook;

    void Awake() override;
    void OnDestroy() override;

    // Forgets every entry; each scene calls it when it starts.
    void Init();
    void AddCloseBtnAtList(engine::Object* btn);
    void RemoveCloseBtnAtList(engine::Object* btn);
    // The back-key action.
    void ClosePopup();
    // ClosePopup until nothing is open; stops at an entry that cannot be pressed.
    void CloseAllPopup();
    void ExitGame();
    void AddBackKeyLocker(engine::Object* obj);
    void RemoveBackKeyLocker(engine::Object* obj);
    bool IsBackKeyLocked() const { return !_backKeyLocker.empty(); }
    // The once-a-frame back-key poll of the scene controllers: a press with no locker closes the newest popup.
    static void PollBackKey();

private:
    // Presses the newest close button; false when it has no usable button.
    bool PressNewest();
};
