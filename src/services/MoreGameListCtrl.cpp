// Fills the other-games grid once the data manager has loaded, and keeps its scroll position in the main scene.
#include "services/MoreGameListCtrl.h"

#include "data/DataMgr.h"
#include "engine/core/Scene.h"
#include "screens/PictureGridAdapter.h"
#include "services/MoreGameCtrl.h"

// Waits on each enable for the DataMgr scene and its load, then for the grid to be initialised,
// and turns the bundle's entries into rows of three. SetItemToList is the one place where rows are
// filled, reached directly or through a one-shot listener. Disabling stops the wait, drops the
// listener and saves the scroll position in the main scene.
void MoreGameListCtrl::OnEnable() { (void)StartRoutine(InitList()); }

engine::Routine MoreGameListCtrl::InitList() {
    co_await engine::Until([] { return engine::Scenes::Find("DataMgr") != nullptr && DataMgr::instance; });
    co_await engine::Until([] { return DataMgr::instance && DataMgr::instance->IsLoadComplete(); });
    if (!gridAdapter) co_return;
    if (gridAdapter->IsInitialized()) SetItemToList();
    else if (!initListener_) initListener_ = gridAdapter->onInitialized.AddListener([this] { SetItemToList(); });
}

void MoreGameListCtrl::AddModel() { _model.emplace_back(); }

void MoreGameListCtrl::SetItemToList() {
    if (gridAdapter && initListener_) gridAdapter->onInitialized.RemoveListener(initListener_);
    initListener_ = 0;
    _model.clear();
    if (!gridAdapter) return;
    int n = 0;
    for (const auto& entry : MoreGameCtrl::Entries()) {
        // A row starts at n = 0, 3, 6, so seven entries give rows of 3, 3 and 1, and back() has a
        // row to fill.
        if (n++ % 3 == 0) AddModel();
        _model.back()._moreGameInfo.push_back(entry);
    }
    gridAdapter->SetItems(_model);
    const bool main = DataMgr::instance && DataMgr::instance->currentScene == SCENE::Main;
    // The grid's convention: 1 is the start of the list.
    gridAdapter->SetNormalizedPosition(main ? DataMgr::instance->moreGameListNormalizedPosition : 1.0);
}

void MoreGameListCtrl::OnDisable() {
    StopAllRoutines();
    if (gridAdapter && initListener_) gridAdapter->onInitialized.RemoveListener(initListener_);
    initListener_ = 0;
    // A grid that was never initialised leaves the saved position as it was.
    if (gridAdapter && gridAdapter->IsInitialized() && DataMgr::instance && DataMgr::instance->currentScene == SCENE::Main)
        DataMgr::instance->moreGameListNormalizedPosition = gridAdapter->GetNormalizedPosition();
}
