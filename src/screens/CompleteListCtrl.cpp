// The list of cleared pictures, three to a row with grade frame and piece count; rebuilt each time it is shown.
#include "screens/CompleteListCtrl.h"

#include "data/DataMgr.h"
#include "engine/core/Scene.h"
#include "screens/PictureGridAdapter.h"
#include "screens/PictureListEnv.h"

// Each enable starts Fill, which waits for the data manager and its loaded data, then builds the
// rows, or leaves a listener to build them once the grid is ready. OnDisable stops the wait,
// removes the listener and stores the scroll position, which the next SetItemToList restores.
void CompleteListCtrl::OnEnable() { StartRoutine(Fill()); }

engine::Routine CompleteListCtrl::Fill() {
    co_await engine::Until([] { return engine::Scenes::Find("DataMgr") != nullptr && DataMgr::instance; });
    co_await engine::Until([] { return DataMgr::instance && DataMgr::instance->isLoadComplete; });
    if (!gridAdapter) co_return;
    if (gridAdapter->IsInitialized()) SetItemToList();
    else initListener_ = gridAdapter->onInitialized.AddListener([this] { SetItemToList(); });
}

void CompleteListCtrl::SetItemToList() {
    if (gridAdapter && initListener_) gridAdapter->onInitialized.RemoveListener(initListener_);
    initListener_ = 0;
    _model.clear();
    DataMgr* d = DataMgr::instance;
    if (!d || !gridAdapter) return;
    int c = 0;
    const int last = static_cast<int>(d->_stageData.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const StageInfo& s = d->_stageData[static_cast<size_t>(i)];
        if (!s.isComplete) continue;
        // A row is opened only when a cleared picture needs it, so with nothing cleared the model
        // stays empty and the "none" text shows. Five cleared pictures give rows of three and two.
        if (c == 0) _model.emplace_back();
        _model.back()._info.push_back(s);
        _model.back()._isAd.push_back(false);
        ++c;
        if (c == 3 && i != last) c = 0;
    }
    gridAdapter->SetItems(_model);
    gridAdapter->SetNormalizedPosition(d->completeListNormalizedPosition);
    if (engine::Object* none = PictureListEnv::Current().noCompleteText) none->SetActive(_model.empty());
}

void CompleteListCtrl::OnDisable() {
    StopAllRoutines();
    if (gridAdapter && initListener_) gridAdapter->onInitialized.RemoveListener(initListener_);
    initListener_ = 0;
    // Without an initialized grid the position stored earlier is kept.
    if (gridAdapter && gridAdapter->IsInitialized() && DataMgr::instance)
        DataMgr::instance->completeListNormalizedPosition = gridAdapter->GetNormalizedPosition();
}
