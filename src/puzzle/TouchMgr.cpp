// Turns fingers into moves on the board: pick up a group, drag it inside the board, drop it; and the back key.
#include "puzzle/TouchMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardEnv.h"
#include "puzzle/BoardHost.h"
#include "puzzle/BoardSound.h"
#include "puzzle/SlotCtrl.h"
#include "rules/RankScoring.h"

using engine::Vec3;

// Each frame Update polls the back key and, while the board accepts touches, feeds up to two
// fingers into CheckTouch and EndTouch. A touch that finds a loose piece stores it in
// selectedBlock, later calls drag its linked group, and a release runs SwapBlock. SwapBlock lets
// board::Drop decide the new cells, and FollowMove then brings pieces and slots in line with that
// grid before links, save and combo are updated. Both fingers share one selectedBlock and one
// startPos, so the release of either tracked finger drops the group.
TouchMgr* TouchMgr::instance = nullptr;

void TouchMgr::Awake() { instance = this; }

// Clears the pointer only if it still names this object, so a newer TouchMgr that has already
// registered in Awake stays reachable.
void TouchMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool TouchMgr::IsTouchAllow() const {
    const BlockMgr* b = BlockMgr::instance;
    if (!b || !b->isReady || b->isClear) return false;
    if (b->previewSr && b->previewSr->gameObject()->ActiveSelf()) return false;
    if (BlockMgr::IsRankMode() && b->remainRankGameTime <= 0) return false;
    return !BoardHost::Current().PopupOpen();
}

void TouchMgr::Update() {
    // Polled before the touch check, so the back key also works while the board refuses touches.
    boardenv::PollBackKey();
    if (!IsTouchAllow()) return;

    const int count = engine::Input::touchCount();
    if (count == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        const Vec3 pos{t.position.x, t.position.y, 0};
        if (t.phase == engine::TouchPhase::Began) {
            // Returning before CheckTouch sets no touch flag, so this press neither picks up a
            // piece nor starts a drag.
            if (boardenv::AnyCloseButton() && boardenv::IsOverInterface(t.fingerId)) return;
            CheckTouch(pos, 0);
            return;
        }
        // When one of two fingers lifts, the one left is reported as touch 0 even if it was
        // tracked as 1, so its index is taken from the flags.
        int idx = _isTouchIng[0] ? 0 : (_isTouchIng[1] ? 1 : -1);
        if (idx < 0) return;
        if (t.phase == engine::TouchPhase::Ended) EndTouch(idx);
        else CheckTouch(pos, idx);
    } else if (count >= 2) {
        for (int index = 0; index < 2; ++index) {
            const engine::Touch t = engine::Input::GetTouch(index);
            const Vec3 pos{t.position.x, t.position.y, 0};
            if (t.phase == engine::TouchPhase::Began) {
                CheckTouch(pos, index);
                continue;
            }
            // A finger whose start was not taken, for instance because touches were refused then,
            // has no flag and is ignored until it touches anew.
            if (!_isTouchIng[static_cast<size_t>(index)]) continue;
            if (t.phase == engine::TouchPhase::Ended) EndTouch(index);
            else CheckTouch(pos, index);
        }
    }
}

Vec3 TouchMgr::ScreenToWorld(Vec3 screen) const {
    const engine::Camera* cam = mainCam ? mainCam : engine::Camera::main;
    if (!cam) return screen;
    return cam->ScreenToWorldPoint(screen.xy());
}

// Gives null when the ray hits nothing or hits an object not tagged Slot; callers read that as
// being over no slot.
SlotCtrl* TouchMgr::SlotUnder(Vec3 world) const {
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(world.xy());
    if (!hit || hit.object()->tag != "Slot") return nullptr;
    return hit.object()->GetComponent<SlotCtrl>();
}

// Serves both the start and the movement of a finger. While nothing is held each call tries a
// pick-up, so a finger that began on an empty spot can still take a piece it slides onto.
void TouchMgr::CheckTouch(Vec3 position, int idx) {
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr) return;
    if (!selectedBlock) {
        PickUp(SlotUnder(ScreenToWorld(position)), position);
    } else {
        // The offset is the whole way from the pick-up point, not the step since the last frame.
        const Vec3 diff = ScreenToWorld(position) - ScreenToWorld(startPos);
        mgr->MoveLinkedBlocks(selectedBlock, diff);
        CheckMovePosible(selectedBlock->transform().Position());
    }
    _isTouchIng[static_cast<size_t>(idx)] = true;
}

bool TouchMgr::PickUp(SlotCtrl* slot, Vec3 position) {
    BlockMgr* mgr = BlockMgr::instance;
    // The selectedBlock test keeps a second finger from replacing the group already held.
    if (!mgr || selectedBlock || !slot || !slot->block || slot->block->isFixed) return false;
    selectedBlock = slot->block;
    selectedBlock->SetSpirteSortingOrder(11);
    startPos = position;
    mgr->SetLinkedBlocks(selectedBlock);
    BoardSound::PlaySfx("block_click", false, 0.6f);
    return true;
}

// An idx outside 0 and 1 clears no flag but still drops the held group.
void TouchMgr::EndTouch(int idx) {
    if (idx >= 0 && idx < 2) _isTouchIng[static_cast<size_t>(idx)] = false;
    if (selectedBlock) SwapBlock();
}

// Turns the slot under the held piece into a cell offset: from slot (1, 2) to slot (3, 2) it tests
// (2, 0) for the whole group. Over no slot the answer stays true and the group white.
bool TouchMgr::CheckMovePosible(Vec3 worldPosition) {
    bool result = true;
    if (SlotCtrl* slot = SlotUnder(worldPosition); slot && selectedBlock && selectedBlock->slot)
        result = CheckLinkedBlocksMovePosible(slot->x - selectedBlock->slot->x, slot->y - selectedBlock->slot->y);
    const engine::Color c = result ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1};
    if (BlockMgr* mgr = BlockMgr::instance)
        for (BlockCtrl* b : mgr->_linkedBlocks)
            if (b->sr) b->sr->color = c;
    return result;
}

// The rules number pieces by home index, hence HomeIndex rather than the current slot. Board edges
// are not tested here, since CanMoveGroup skips cells outside.
bool TouchMgr::CheckLinkedBlocksMovePosible(int dx, int dy) {
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr || !selectedBlock) return true;
    const board::BoardState state = mgr->State();
    const int held = selectedBlock->HomeIndex(mgr->divCount);
    return board::CanMoveGroup(state.grid, state.links, state.fixed, board::GroupOf(state.links, held), held, dx, dy);
}

void TouchMgr::SwapBlock() {
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr || !selectedBlock) return;
    // Both are reset first because they describe this drop alone; CheckLinkOrFixBlocks and the
    // combo read them further down.
    isFixBlockThisTurn = false;
    _movedBlock.clear();
    const int n = mgr->divCount;
    // Cells count along the rows: with n = 4, slot (2, 1) is cell 1 * 4 + 2 = 6.
    const int from = selectedBlock->slot_y * n + selectedBlock->slot_x;
    bool moved = false;
    const Vec3 held = selectedBlock->transform().Position();
    SlotCtrl* slot = SlotUnder(held);
    // Which pieces go where is the board rule; here the pieces and slots follow it.
    mgr->RecordRankDrop(from, slot ? slot->y * n + slot->x : from);
    if (slot) {
        if (slot->block != selectedBlock) CheckMovePosible(held);  // white or red, as the drop goes
        board::BoardState state = mgr->State();
        // Drop changes state.grid in place, so FollowMove needs this copy to tell which pieces
        // changed cell.
        const board::Grid before = state.grid;
        const board::DropOutcome drop = board::Drop(state, from, slot->y * n + slot->x, mgr->isClear);
        moved = drop.counted;
        if (moved) mgr->SetMoveCount(engine::SaturatingAdd(mgr->MoveCount(), 1));
        FollowMove(before, state.grid, drop.move);
    }
    mgr->SetSlot();
    mgr->InitLink();
    mgr->CheckLink();
    mgr->SaveIng();
    CheckLinkOrFixBlocks();
    // Settled after the link check, the same order as in ReplayRankRun; a different order here
    // would make live and replayed scores drift apart.
    mgr->comboCount = rules::ComboAfterDrop(mgr->comboCount, moved, isFixBlockThisTurn);
    selectedBlock = nullptr;
    isFixBlockThisTurn = false;
    BoardSound::PlaySfx("block_click", false, 0.6f);
}

void TouchMgr::FollowMove(const board::Grid& before, const board::Grid& after, const board::GroupMove& m) {
    BlockMgr* mgr = BlockMgr::instance;
    _emptySlot.clear();
    _changedSlot.clear();
    if (!mgr) return;
    for (int p : m.stayed) {
        BlockCtrl* b = mgr->_block[static_cast<size_t>(p)];
        // The drag moved the transform but not the slot, so a piece that stays is put back on its
        // slot's position.
        if (b->slot) b->transform().localPosition = b->slot->pos;
        // Red was left by CheckMovePosible and marks a refused drop; a group let go while white
        // returns without the fail sound.
        if (b->sr && b->sr->color == engine::Color{1, 0, 0, 1}) BoardSound::PlaySfx("block_fail", false, 1.0f);
    }
    for (int c : m.emptyCells) _emptySlot.push_back(mgr->_slot[static_cast<size_t>(c)]);
    for (int c : m.changedCells) _changedSlot.push_back(mgr->_slot[static_cast<size_t>(c)]);
    for (int p : m.moved) {
        BlockCtrl* b = mgr->_block[static_cast<size_t>(p)];
        const int to = after.cellOf[static_cast<size_t>(p)];
        if (to != before.cellOf[static_cast<size_t>(p)]) {
            b->SetSlotPos(mgr->_slot[static_cast<size_t>(to)]);
            if (std::find(_movedBlock.begin(), _movedBlock.end(), b) == _movedBlock.end()) _movedBlock.push_back(b);
        }
    }
    for (int k = 0; k < m.lost; ++k) engine::Log::Warning("Something wrong.");
}

// Collects the representative of each moved piece once, so a group is shown once however many of
// its pieces moved. It relies on linkParentBlock and so runs after CheckLink.
void TouchMgr::CheckLinkOrFixBlocks() {
    std::vector<BlockCtrl*> reps;
    for (BlockCtrl* b : _movedBlock)
        if (std::find(reps.begin(), reps.end(), b->linkParentBlock) == reps.end()) reps.push_back(b->linkParentBlock);
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr) return;
    for (BlockCtrl* r : reps) {
        if (!r->isLinked || !r->IsChangeChildCount() || r->isFixed) continue;
        // Goes through all pieces, not just the moved ones, because a group that grew also holds
        // pieces that lay still.
        for (BlockCtrl* b : mgr->_block)
            if (b->linkParentBlock == r) b->ShowLinkOrFix();
    }
}
