// A stand-alone grid of the other games, three to a row, filled from the loaded bundle each time it is shown.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "screens/PictureGridItemModel.h"

class PictureGridAdapter;

class MoreGameListCtrl : public engine::Component {
public:
    PictureGridAdapter* gridAdapter = nullptr;
    std::vector<PictureGridItemModel> _model;

    void OnEnable() override;
    void OnDisable() override;
    engine::Routine InitList();
    void SetItemToList();
    void AddModel();

private:
    int initListener_ = 0;
};
