// Leaderboard rows from the platform manager into the grid; empty rows pad a short board to 20.
#include "services/RankListCtrl.h"

#include "data/Common.h"
#include "data/LocalFormat.h"
#include "data/DataMgr.h"
#include "engine/core/Scene.h"
#include "services/FirebaseMgr.h"
#include "services/PlatformMgr.h"
#include "services/RankGridAdapter.h"
#include "services/RankItemCtrl.h"
#include "services/ShareSheet.h"

// Fills the leaderboard grid and the player's own row from PlatformMgr once the data is loaded and
// the grid is initialized. OnEnable and SetList start InitList, which waits and then either calls
// SetItemToList or leaves that to a listener on the grid. SetItemToList rebuilds the model, hands
// it to the grid and refreshes the own row. The boast methods are static and use the player's
// entry without needing the list.
void RankListCtrl::OnEnable() { (void)StartRoutine(InitList()); }

void RankListCtrl::OnDisable() { StopAllRoutines(); }

void RankListCtrl::SetList() {
    if (IsActiveAndEnabled()) (void)StartRoutine(InitList());
}

engine::Routine RankListCtrl::InitList() {
    co_await engine::Until([] { return engine::Scenes::Find("DataMgr") != nullptr && DataMgr::instance; });
    // The instance is tested again on each check, so a manager that goes away during the wait is
    // not dereferenced.
    co_await engine::Until([] { return DataMgr::instance && DataMgr::instance->IsLoadComplete(); });
    if (!gridAdapter) co_return;
    if (gridAdapter->IsInitialized()) SetItemToList();
    // The registration outlives this sequence until it has fired once.
    else if (!initListener_) initListener_ = gridAdapter->onInitialized.AddListener([this] { SetItemToList(); });
}

void RankListCtrl::SetItemToList() {
    // Taking the listener off here makes it fire once; id 0 means that none is registered.
    if (gridAdapter && initListener_) gridAdapter->onInitialized.RemoveListener(initListener_);
    initListener_ = 0;
    // Starting from empty keeps a refresh from appending to the old rows. With 7 ranked players 13
    // empty entries follow; with 25 none do.
    _model.clear();
    if (PlatformMgr::instance)
        for (const RankInfo& r : PlatformMgr::instance->_rankList) _model.push_back({r});
    while (static_cast<int>(_model.size()) < kMinRows) _model.push_back({});
    if (gridAdapter) gridAdapter->SetItems(_model);
    SetMyRank();
}

void RankListCtrl::SetMyRank() {
    if (!myRankItemCtrl) return;
    const PlatformMgr* pm = PlatformMgr::instance;
    myRankItemCtrl->Init(pm && pm->myRankInfo ? &*pm->myRankInfo : nullptr, false);
}

std::string RankListCtrl::BoastText(int64_t point, int32_t rank) {
    return LocalFormat::Format(Common::GetLocalText("boastMessage"), {point, static_cast<int64_t>(rank), Common::GetMarketUrl()});
}

bool RankListCtrl::CanBoast() {
    const PlatformMgr* pm = PlatformMgr::instance;
    return pm && pm->myRankInfo && pm->myRankInfo->rank > 0 && pm->myRankInfo->point > 0;
}

void RankListCtrl::Boast() {
    // This check also covers the dereferences of the manager and its entry below.
    if (!CanBoast()) return;
    const PlatformMgr* pm = PlatformMgr::instance;
    ShareRequest req;
    req.subject = Common::GetLocalText("title");
    req.text = BoastText(pm->myRankInfo->point, pm->myRankInfo->rank);
    ShareSheet::ShareAndTell(req);
    FirebaseMgr::LogShare("Boast", "1");
}
