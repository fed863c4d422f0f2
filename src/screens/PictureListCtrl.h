// The list of pictures still to play: three to a row in the main scene (then other games), one to a cell in
// the game scene's next-picture panel. Rebuilt each time it is shown.
#pragma once

#include <vector>

#include "data/StageInfo.h"
#include "engine/core/Component.h"
#include "screens/PictureGridItemModel.h"

class PictureGridAdapter;

class PictureListCtrl : public engine::Component {
public:
    PictureGridAdapter* gridAdapter = nullptr;
    std::vector<PictureGridItemModel> _model;

    void OnEnable() override;
    void OnDisable() override;
    void SetItemToList();

    // Picture at list index i (number i + 1) is a reward picture.
    static bool IsRewardPicture(int i, const StageInfo& stage, int adPerPicture, int lockStart);

private:
    engine::Routine Fill();
    int initListener_ = 0;
};
