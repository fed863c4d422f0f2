// Registration waits for the popup manager; deactivation unregisters and drops a waiting registration.
#include "ui/CloseBtnCtrl.h"

#include "ui/PopupMgr.h"

void CloseBtnCtrl::OnEnable() { StartRoutine(Register()); }

void CloseBtnCtrl::OnDisable() {
    if (PopupMgr::instance) PopupMgr::instance->RemoveCloseBtnAtList(gameObject());
    StopAllRoutines();
}

engine::Routine CloseBtnCtrl::Register() {
    if (!PopupMgr::instance) co_await engine::Until([] { return PopupMgr::instance != nullptr; });
    PopupMgr::instance->AddCloseBtnAtList(gameObject());
}
