// The recycling grid of picture rows: each visible cell shows one row model through its PictureItemGroupCtrl.
#include "screens/PictureGridAdapter.h"

#include "screens/PictureItemGroupCtrl.h"

void PictureGridItemViewsHolder::CollectViews() {
    engine::Object* o = root ? root->FindChild("PictureItemGroup") : nullptr;
    ctrl = o ? o->GetComponent<PictureItemGroupCtrl>() : nullptr;
}

void PictureGridAdapter::UpdateCell(engine::GridCell& cell) {
    auto& holder = static_cast<PictureGridItemViewsHolder&>(cell);
    if (!holder.ctrl || cell.itemIndex < 0 || cell.itemIndex >= static_cast<int>(Data.size())) return;
    const PictureGridItemModel& m = Data[static_cast<size_t>(cell.itemIndex)];
    holder.ctrl->Init(m._info, m._isAd, m._moreGameInfo);
}
