// One row of a picture list: fills its slots with the row's pictures, then its other-game entries.
#pragma once

#include <memory>
#include <vector>

#include "data/StageInfo.h"
#include "engine/core/Component.h"

class PictureItemCtrl;
struct MoreGameInfo;

class PictureItemGroupCtrl : public engine::Component {
public:
    std::vector<PictureItemCtrl*> _pictureItem;
    engine::Object* recommended = nullptr;  // optional marker shown for an empty row

    void Init(const std::vector<StageInfo>& _info, const std::vector<bool>& _isAd,
              const std::vector<std::shared_ptr<const MoreGameInfo>>& _moreGameInfo);

    // A cell view: an object "PictureItemGroup" holding slotCount slots side by side over cellSize.
    static engine::Object* BuildCell(engine::Object* content, engine::Vec2 cellSize, int slotCount, float gap);
};
