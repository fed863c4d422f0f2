// Rank list cells: found once per cell, redrawn for whichever entry the cell shows now.
#include "services/RankGridAdapter.h"

#include "screens/UiFactory.h"
#include "services/RankItemCtrl.h"

// Connects recycled grid cells to rank rows. BuildCell gives a cell one child named "RankItem",
// CollectViews finds it by that same name, and UpdateCell redraws it from the entry at the cell's
// current index.
void RankGridItemViewsHolder::CollectViews() {
    engine::Object* o = root ? root->FindChild("RankItem") : nullptr;
    ctrl = o ? o->GetComponent<RankItemCtrl>() : nullptr;
}

void RankGridAdapter::UpdateCell(engine::GridCell& cell) {
    auto& holder = static_cast<RankGridItemViewsHolder&>(cell);
    // A cell without a row, or with an index outside Data, stays as last drawn.
    if (!holder.ctrl || cell.itemIndex < 0 || cell.itemIndex >= static_cast<int>(Data.size())) return;
    const auto& m = Data[static_cast<size_t>(cell.itemIndex)];
    // An entry without info passes null, which Init draws as a placeholder row.
    holder.ctrl->Init(m.info ? &*m.info : nullptr, true);
}

engine::Object* RankGridAdapter::BuildCell(engine::Object* content, engine::Vec2 cellSize) {
    engine::Object* cell = uifactory::Node(content, "RankCell", uifactory::Place::Centre({}, cellSize));
    RankItemCtrl::Build(cell, "RankItem", uifactory::Place::Fill());
    return cell;
}
