// Turns fingers into moves on the board: pick up a group, drag it inside the board, drop it; and the back key.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "rules/GroupMove.h"

namespace engine {
class Camera;
}
class BlockCtrl;
class SlotCtrl;

class TouchMgr : public engine::Component {
public:
    static TouchMgr* instance;

    engine::Camera* mainCam = nullptr;
    std::array<bool, 2> _isTouchIng{false, false};
    engine::Vec3 startPos;               // screen position of the pick-up (z = 0)
    BlockCtrl* selectedBlock = nullptr;
    bool isFixBlockThisTurn = false;
    std::vector<BlockCtrl*> _movedBlock;
    std::vector<SlotCtrl*> _changedSlot;
    std::vector<SlotCtrl*> _emptySlot;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool IsTouchAllow() const;
    void CheckTouch(engine::Vec3 position, int idx);
    // Picks up the piece in the slot (with its group) as a finger at screenPosition would; false when there is
    // none or it is fixed.
    bool PickUp(SlotCtrl* slot, engine::Vec3 screenPosition);
    void EndTouch(int idx);
    // Whether the held group may drop where it is; colours it white or red.
    bool CheckMovePosible(engine::Vec3 worldPosition);
    bool CheckLinkedBlocksMovePosible(int diff_x, int diff_y);
    // Lets the held group go: the rules decide where its pieces go, the pieces and slots follow.
    void SwapBlock();
    void CheckLinkOrFixBlocks();

private:
    void FollowMove(const board::Grid& before, const board::Grid& after, const board::GroupMove& move);
    engine::Vec3 ScreenToWorld(engine::Vec3 screen) const;
    SlotCtrl* SlotUnder(engine::Vec3 world) const;
};
