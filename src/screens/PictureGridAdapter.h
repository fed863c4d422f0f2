// The recycling grid of picture rows: each visible cell shows one row model through its PictureItemGroupCtrl.
#pragma once

#include "engine/ui/GridAdapter.h"
#include "screens/PictureGridItemModel.h"

class PictureItemGroupCtrl;

struct PictureGridItemViewsHolder : engine::GridCell {
    PictureItemGroupCtrl* ctrl = nullptr;
    void CollectViews() override;
};

class PictureGridAdapter : public engine::GridAdapterOf<PictureGridItemModel> {
protected:
    std::unique_ptr<engine::GridCell> NewCell() override { return std::make_unique<PictureGridItemViewsHolder>(); }
    void UpdateCell(engine::GridCell& cell) override;
};
