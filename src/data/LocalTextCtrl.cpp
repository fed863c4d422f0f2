// Label with a table key: waits for the data manager's load, then shows and registers its text.
#include "data/LocalTextCtrl.h"

#include "data/Common.h"
#include "data/DataMgr.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

bool LocalTextCtrl::IsDataMgrPresent() { return engine::Scenes::Find("DataMgr") != nullptr; }

bool LocalTextCtrl::IsDataReady() {
    engine::Object* holder = engine::Scenes::Find("DataMgr");
    if (!holder) return false;
    const DataMgr* mgr = holder->GetComponent<DataMgr>();
    if (!mgr) mgr = DataMgr::instance;
    return mgr && mgr->IsLoadComplete();
}

void LocalTextCtrl::OnEnable() {
    if (isInit) return;
    text = gameObject()->GetComponent<engine::Text>();
    if (!localTextKey.empty()) StartRoutine(SetTextWhenReady());
}

engine::Routine LocalTextCtrl::SetTextWhenReady() {
    // Each wait is skipped when its condition already holds, so no frame is lost once both hold.
    if (!IsDataMgrPresent()) co_await engine::Until([] { return IsDataMgrPresent(); });
    if (!IsDataReady()) co_await engine::Until([] { return IsDataReady(); });
    Common::SetLocalText(text, localTextKey);
    isInit = true;
}
