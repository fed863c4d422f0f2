// One row of a picture list: fills its slots with the row's pictures, then its other-game entries.
#include "screens/PictureItemGroupCtrl.h"

#include "screens/PictureItemCtrl.h"
#include "screens/UiFactory.h"

// Deals one row's entries out to its slots in order, pictures first and other games after them.
// Slots left over are hidden, and entries beyond the last slot are not shown. BuildCell creates
// the row and the slots that Init later fills and refills.
void PictureItemGroupCtrl::Init(const std::vector<StageInfo>& _info, const std::vector<bool>& _isAd,
                                const std::vector<std::shared_ptr<const MoreGameInfo>>& _moreGameInfo) {
    if (recommended) recommended->SetActive(_info.empty() && _moreGameInfo.empty());
    const size_t pictures = _info.size();
    for (size_t i = 0; i < _pictureItem.size(); ++i) {
        PictureItemCtrl* slot = _pictureItem[i];
        if (!slot) continue;
        if (i < pictures) {
            slot->gameObject()->SetActive(true);
            // An _isAd shorter than _info counts the missing flags as false.
            slot->Init(&_info[i], i < _isAd.size() && _isAd[i], nullptr, GameType::New);
        } else if (i - pictures < _moreGameInfo.size()) {
            slot->gameObject()->SetActive(true);
            // The index restarts after the pictures: with two pictures, slot 2 shows entry 0.
            slot->Init(nullptr, false, _moreGameInfo[i - pictures], GameType::New);
        } else {
            slot->gameObject()->SetActive(false);
        }
    }
}

engine::Object* PictureItemGroupCtrl::BuildCell(engine::Object* content, engine::Vec2 cellSize, int slotCount,
                                                float gap) {
    engine::Object* cell = uifactory::Node(content, "Cell", uifactory::Place::Centre({}, cellSize));
    engine::Object* row = uifactory::Node(cell, "PictureItemGroup", uifactory::Place::Fill());
    auto* group = row->AddComponent<PictureItemGroupCtrl>();
    // At least one slot, which also keeps the division below away from zero.
    const int n = std::max(1, slotCount);
    const float slotW = (cellSize.x - gap * static_cast<float>(n + 1)) / static_cast<float>(n);
    // Slots stay square. A 980 by 280 cell with three slots and a gap of 20 has columns 300 wide,
    // but the height limits the side to 240; the centres are at -320, 0 and 320.
    const float side = std::min(slotW, cellSize.y - 2 * gap);
    for (int i = 0; i < n; ++i) {
        const float x = -cellSize.x / 2 + gap + slotW / 2 + static_cast<float>(i) * (slotW + gap);
        group->_pictureItem.push_back(
            PictureItemCtrl::Build(row, "PictureItem" + std::to_string(i), {x, 0}, {side, side}));
    }
    return cell;
}
