// Registration waits for the popup manager; deactivation unregisters and drops a waiting registration.
#include "ui/BackKeyLockerCtrl.h"

#include "ui/PopupMgr.h"

void BackKeyLockerCtrl::OnEnable() { StartRoutine(Register()); }

void BackKeyLockerCtrl::OnDisable() {
    if (PopupMgr::instance) PopupMgr::instance->RemoveBackKeyLocker(gameObject());
    StopAllRoutines();
}

engine::Routine BackKeyLockerCtrl::Register() {
    if (!PopupMgr::instance) co_await engine::Until([] { return PopupMgr::instance != nullptr; });
    PopupMgr::instance->AddBackKeyLocker(gameObject());
}
