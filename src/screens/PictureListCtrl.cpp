// The list of pictures still to play: three to a row in the main scene (then other games), one to a cell in
// the game scene's next-picture panel. Rebuilt each time it is shown.
#include "screens/PictureListCtrl.h"

#include "data/DataMgr.h"
#include "engine/core/Scene.h"
#include "screens/PictureGridAdapter.h"
#include "screens/PictureListEnv.h"

bool PictureListCtrl::IsRewardPicture(int i, const StageInfo& stage, int adPerPicture, int lockStart) {
    // A zero or negative step (a damaged version file) means no reward pictures at all.
    if (adPerPicture <= 0) return false;
    return (i + 1) % adPerPicture == 0 && i > lockStart && !stage.isRewarded;
}

void PictureListCtrl::OnEnable() { StartRoutine(Fill()); }

engine::Routine PictureListCtrl::Fill() {
    co_await engine::Until([] { return engine::Scenes::Find("DataMgr") != nullptr && DataMgr::instance; });
    co_await engine::Until([] { return DataMgr::instance && DataMgr::instance->isLoadComplete; });
    if (!gridAdapter) co_return;
    if (gridAdapter->IsInitialized()) SetItemToList();
    else initListener_ = gridAdapter->onInitialized.AddListener([this] { SetItemToList(); });
}

void PictureListCtrl::SetItemToList() {
    if (gridAdapter && initListener_) gridAdapter->onInitialized.RemoveListener(initListener_);
    initListener_ = 0;
    _model.clear();
    DataMgr* d = DataMgr::instance;
    if (!d || !gridAdapter) return;
    const bool main = d->currentScene == SCENE::Main;
    std::vector<std::shared_ptr<const MoreGameInfo>> more;
    if (main) {
        PictureListEnv& env = PictureListEnv::For(SCENE::Main);
        if (env.moreGames) more = env.moreGames();
    }
    int c = 0;
    for (size_t i = 0; i < d->_stageData.size(); ++i) {
        const StageInfo& s = d->_stageData[i];
        if (s.isComplete) continue;
        const bool ad = IsRewardPicture(static_cast<int>(i), s, d->adPerPicture, d->lockStart);
        if (main) {
            if (c == 0) _model.emplace_back();
            _model.back()._info.push_back(s);
            _model.back()._isAd.push_back(ad);
            // A full row is closed whatever follows it, the last picture's row too: the other games then start a
            // row of their own instead of being put into a full one, where they would never show.
            if (++c == 3) c = 0;
        } else {
            PictureGridItemModel row;
            row._info.push_back(s);
            row._isAd.push_back(ad);
            _model.push_back(std::move(row));
        }
    }
    for (const auto& entry : more) {
        if (c == 0 || _model.empty()) _model.emplace_back();
        _model.back()._moreGameInfo.push_back(entry);
        if (++c == 3) c = 0;
    }
    gridAdapter->SetItems(_model);
    // The grid's convention: 1 is the start of the list.
    gridAdapter->SetNormalizedPosition(main ? d->pictureListNormalizedPosition : 1.0);
}

void PictureListCtrl::OnDisable() {
    StopAllRoutines();
    if (gridAdapter && initListener_) gridAdapter->onInitialized.RemoveListener(initListener_);
    initListener_ = 0;
    if (gridAdapter && gridAdapter->IsInitialized() && DataMgr::instance && DataMgr::instance->currentScene == SCENE::Main)
        DataMgr::instance->pictureListNormalizedPosition = gridAdapter->GetNormalizedPosition();
}
