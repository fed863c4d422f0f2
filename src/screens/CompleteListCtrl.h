// The list of cleared pictures, three to a row with grade frame and piece count; rebuilt each time it is shown.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "screens/PictureGridItemModel.h"

class PictureGridAdapter;

class CompleteListCtrl : public engine::Component {
public:
    PictureGridAdapter* gridAdapter = nullptr;
    std::vector<PictureGridItemModel> _model;

    void OnEnable() override;
    void OnDisable() override;
    void SetItemToList();

private:
    engine::Routine Fill();
    int initListener_ = 0;
};
