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
#include "puzzle/BoardSound.h"
#include "puzzle/SlotCtrl.h"
#include "screens/GameMgr.h"

using engine::Vec3;

TouchMgr* TouchMgr::instance = nullptr;

void TouchMgr::Awake() { instance = this; }

void TouchMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {
bool PanelActive(const engine::Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }
}  // namespace

bool TouchMgr::IsTouchAllow() const {
    const BlockMgr* b = BlockMgr::instance;
    if (!b || !b->isReady || b->isClear) return false;
    if (b->previewSr && b->previewSr->gameObject()->ActiveSelf()) return false;
    if (BlockMgr::IsRankMode() && b->remainRankGameTime <= 0) return false;
    if (const GameMgr* g = GameMgr::instance)
        if (PanelActive(g->settingPopupCtrl) || PanelActive(g->confirmPopupCtrl)) return false;
    return true;
}

void TouchMgr::Update() {
    if (engine::Input::BackKeyDown() && !boardenv::BackKeyLocked()) boardenv::ClosePopup();
    if (!IsTouchAllow()) return;

    const int count = engine::Input::touchCount();
    if (count == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        const Vec3 pos{t.position.x, t.position.y, 0};
        if (t.phase == engine::TouchPhase::Began) {
            if (boardenv::AnyCloseButton() && boardenv::IsOverInterface(t.fingerId)) return;
            CheckTouch(pos, 0);
            return;
        }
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

SlotCtrl* TouchMgr::SlotUnder(Vec3 world) const {
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(world.xy());
    if (!hit || hit.object()->tag != "Slot") return nullptr;
    return hit.object()->GetComponent<SlotCtrl>();
}

void TouchMgr::CheckTouch(Vec3 position, int idx) {
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr) return;
    if (!selectedBlock) {
        PickUp(SlotUnder(ScreenToWorld(position)), position);
    } else {
        const Vec3 diff = ScreenToWorld(position) - ScreenToWorld(startPos);
        mgr->MoveLinkedBlocks(selectedBlock, diff);
        CheckMovePosible(selectedBlock->transform().Position());
    }
    _isTouchIng[static_cast<size_t>(idx)] = true;
}

bool TouchMgr::PickUp(SlotCtrl* slot, Vec3 position) {
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr || selectedBlock || !slot || !slot->block || slot->block->isFixed) return false;
    selectedBlock = slot->block;
    selectedBlock->SetSpirteSortingOrder(11);
    startPos = position;
    mgr->SetLinkedBlocks(selectedBlock);
    BoardSound::PlaySfx("block_click", false, 0.6f);
    return true;
}

void TouchMgr::EndTouch(int idx) {
    if (idx >= 0 && idx < 2) _isTouchIng[static_cast<size_t>(idx)] = false;
    if (selectedBlock) SwapBlock();
}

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

bool TouchMgr::CheckLinkedBlocksMovePosible(int dx, int dy) {
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr || !selectedBlock) return true;
    for (BlockCtrl* p : mgr->_linkedBlocks) {
        SlotCtrl* s = mgr->GetSlotByLocation(p->slot->x + dx, p->slot->y + dy);
        BlockCtrl* t = s ? s->block : nullptr;
        if (t && t->linkParentBlock != selectedBlock->linkParentBlock && t->isFixed) return false;
    }
    return true;
}

void TouchMgr::SwapBlock() {
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr || !selectedBlock) return;
    isFixBlockThisTurn = false;
    _movedBlock.clear();
    int dx = 0, dy = 0;
    bool moved = false;
    const Vec3 held = selectedBlock->transform().Position();
    if (SlotCtrl* slot = SlotUnder(held)) {
        if (slot->block != selectedBlock && CheckMovePosible(held)) {
            dx = slot->x - selectedBlock->slot_x;
            dy = slot->y - selectedBlock->slot_y;
            mgr->SetMoveCount(mgr->MoveCount() + 1);
            moved = true;
        }
        SwapLinkedBlock(dx, dy);
    }
    mgr->SetSlot();
    mgr->InitLink();
    mgr->CheckLink();
    mgr->SaveIng();
    CheckLinkOrFixBlocks();
    if (moved && !isFixBlockThisTurn) mgr->comboCount = std::max(0, mgr->comboCount - 1);
    selectedBlock = nullptr;
    isFixBlockThisTurn = false;
    BoardSound::PlaySfx("block_click", false, 0.6f);
}

void TouchMgr::SwapLinkedBlock(int dx, int dy) {
    BlockMgr* mgr = BlockMgr::instance;
    _emptySlot.clear();
    _changedSlot.clear();
    if (!mgr) return;
    auto addOnce = [](auto& list, auto* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    };
    // Which pieces go where is the board rule; here the pieces and slots follow it.
    board::Grid grid = mgr->CurrentGrid();
    std::vector<int> group;
    group.reserve(mgr->_linkedBlocks.size());
    for (BlockCtrl* b : mgr->_linkedBlocks) group.push_back(b->HomeIndex(mgr->divCount));
    const board::Grid before = grid;
    const board::GroupMove m = board::MoveGroup(grid, group, dx, dy, mgr->isClear);

    for (int p : m.stayed) {
        BlockCtrl* b = mgr->_block[static_cast<size_t>(p)];
        if (b->slot) b->transform().localPosition = b->slot->pos;
        if (b->sr && b->sr->color == engine::Color{1, 0, 0, 1}) BoardSound::PlaySfx("block_fail", false, 1.0f);
    }
    for (int c : m.emptyCells) _emptySlot.push_back(mgr->_slot[static_cast<size_t>(c)]);
    for (int c : m.changedCells) _changedSlot.push_back(mgr->_slot[static_cast<size_t>(c)]);
    for (int p : m.moved) {
        BlockCtrl* b = mgr->_block[static_cast<size_t>(p)];
        const int to = grid.cellOf[static_cast<size_t>(p)];
        if (to != before.cellOf[static_cast<size_t>(p)]) {
            b->SetSlotPos(mgr->_slot[static_cast<size_t>(to)]);
            addOnce(_movedBlock, b);
        }
    }
    for (int k = 0; k < m.lost; ++k) engine::Log::Warning("Something wrong.");
}

void TouchMgr::CheckLinkOrFixBlocks() {
    std::vector<BlockCtrl*> reps;
    for (BlockCtrl* b : _movedBlock)
        if (std::find(reps.begin(), reps.end(), b->linkParentBlock) == reps.end()) reps.push_back(b->linkParentBlock);
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr) return;
    for (BlockCtrl* r : reps) {
        if (!r->isLinked || !r->IsChangeChildCount() || r->isFixed) continue;
        for (BlockCtrl* b : mgr->_block)
            if (b->linkParentBlock == r) b->ShowLinkOrFix();
    }
}
