// The recycling grid of the rank list: each visible cell draws its entry through the cell's RankItemCtrl.
#pragma once

#include "engine/ui/GridAdapter.h"
#include "services/RankGridItemModel.h"

class RankItemCtrl;

struct RankGridItemViewsHolder : engine::GridCell {
    RankItemCtrl* ctrl = nullptr;
    // The row view at the child path "RankItem" of the cell.
    void CollectViews() override;
};

class RankGridAdapter : public engine::GridAdapterOf<RankGridItemModel> {
public:
    // A cell view: an object holding the row "RankItem" of the given size.
    static engine::Object* BuildCell(engine::Object* content, engine::Vec2 cellSize);

protected:
    std::unique_ptr<engine::GridCell> NewCell() override { return std::make_unique<RankGridItemViewsHolder>(); }
    void UpdateCell(engine::GridCell& cell) override;
};
