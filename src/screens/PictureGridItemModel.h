// One row of a picture list: its pictures, which of them are reward pictures, and other-game entries after them.
#pragma once

#include <memory>
#include <vector>

#include "data/StageInfo.h"

struct MoreGameInfo;

struct PictureGridItemModel {
    std::vector<StageInfo> _info;
    std::vector<bool> _isAd;  // one per entry of _info
    std::vector<std::shared_ptr<const MoreGameInfo>> _moreGameInfo;
};
