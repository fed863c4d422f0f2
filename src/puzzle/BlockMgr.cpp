// The puzzle board of the game scene: layout, deal and restore, the move count, slots, links and the group drag.
#include "puzzle/BlockMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "rules/Deal.h"
#include "rules/RankScoring.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BoardEnv.h"
#include "puzzle/BoardHost.h"
#include "puzzle/ObjectTemplate.h"
#include "puzzle/BoardPicture.h"
#include "puzzle/LineCtrl.h"
#include "puzzle/SlotCtrl.h"
#include "puzzle/SnowParticleCtrl.h"

using engine::Vec3;

BlockMgr* BlockMgr::instance = nullptr;

void BlockMgr::Awake() { instance = this; }

void BlockMgr::OnDestroy() {
    // A later board may already have put itself in instance by the time this one is destroyed; the
    // check keeps that newer pointer from being cleared.
    if (instance == this) instance = nullptr;
}

bool BlockMgr::IsRankMode() { return boardenv::Mode() == GameMode::Rank; }

int BlockMgr::MoveCount() const { return moveCount.Get(); }

// The count is stored before the score board is redrawn, so a redraw that reads MoveCount() gets
// the new value. Boards without a record, such as those of a rank game, skip the last step.
void BlockMgr::SetMoveCount(int v) {
    moveCount.Set(v);
    BoardHost::Current().RefreshScoreBoard();
    if (ingStageInfo) ingStageInfo->moveCount = v;
}

void BlockMgr::Deactivate(engine::Component* c) {
    if (c) c->gameObject()->SetActive(false);
}

std::shared_ptr<engine::Texture> BlockMgr::LoadPicture(int num) { return boardpicture::Load(num); }

// Call this before SetBlocks: it empties the piece and slot lists and sets the cell size, divCount
// and stageNum that SetBlocks builds from. In a rank game the count passed in is ignored and the
// rank sequence chooses the size.
void BlockMgr::Init(int count) {
    blockShape = BlockShape::Squre;
    const bool rank = IsRankMode();
    if (rank) count = GetRankGamePuzzleCount();
    blockCount = count;
    SetMoveCount(0);
    if (const IngStageInfo* ing = boardenv::ResumedGame()) SetMoveCount(ing->moveCount);
    // Stays false through the deal and the reveal; FadeOutPreview sets it once the preview is
    // gone.
    isReady = false;
    isClear = false;

    // Park the previous board; the pool hands the objects back by name. Parked pieces and the preview let go of
    // the old picture, so that its megabytes go before the new one is made (a rank game deals picture after picture).
    for (size_t i = 0; i < _block.size(); ++i) {
        Deactivate(_block[i]);
        if (_block[i] && _block[i]->sr) _block[i]->sr->sprite.reset();
        if (i < _slot.size()) Deactivate(_slot[i]);
    }
    for (size_t i = 0; i < _line_horizontal.size(); ++i) {
        Deactivate(_line_horizontal[i]);
        if (i < _line_vertical.size()) Deactivate(_line_vertical[i]);
    }
    _ingBlock.Clear();
    _block.clear();
    _line_horizontal.clear();
    _line_vertical.clear();
    _slot.clear();

    divCount = board::DivCountOf(blockCount);
    stageNum = rank ? GetRandomStageNum() : boardenv::StageNum();
    // Sprites share ownership of the texture, so the preview must let go as well as the pieces.
    // The reset before the load matters too: a plain assignment would keep the old picture until
    // the new one had been made.
    if (previewSr) previewSr->sprite.reset();
    texture.reset();
    texture = LoadPicture(stageNum);
    // Remembering the stage lets SetBlocks see that the picture is already loaded and skip a
    // second load.
    textureNum = stageNum;
    const int texW = texture ? texture->width() : 0;
    const int texH = texture ? texture->height() : 0;

    // The board is laid out for the play area (the safe area of a screen with a notch) and the camera is moved
    // so that the area's centre is where the layout puts the screen's.
    const engine::Vec2 screen = engine::Camera::screenSize;
    const engine::Rect area = BoardHost::Current().PlayArea();
    // A play area without width or height counts as unset, and the whole screen is used for that
    // dimension instead.
    const float screenW = area.width > 0 ? area.width : screen.x;
    const float screenH = area.height > 0 ? area.height : screen.y;
    const float aspect = BoardHost::Current().AspectDiffRatio();
    const board::Layout layout = board::ComputeLayout(texW, texH, divCount, screenW, screenH, aspect);
    width = layout.width;
    height = layout.height;
    adjustX = layout.adjustX;
    adjustY = layout.adjustY;
    parentsPos = layout.parentsPos;
    screenRatio = layout.screenRatio;

    const float s = layout.containerScale;
    engine::Object* containers[] = {blockParent, lineParent, slotParent, previewSr ? previewSr->gameObject() : nullptr};
    for (engine::Object* o : containers) {
        if (!o) continue;
        // z keeps 1: a zero depth scale would make points on the board impossible to map back.
        o->transform.localScale = {s, s, 1};
        o->transform.SetPosition(layout.containerPos);
    }
    if (mainCam) {
        // An orthographic size is half the visible height. At 100 pixels to the unit, a screen
        // 1920 pixels high gives 1920 / 200 = 9.6.
        mainCam->orthographicSize = screen.y / 200.0f;
        engine::Transform& camAt = mainCam->gameObject()->transform;
        const engine::Vec3 at = camAt.Position();
        // Moving the camera one way moves the board the other way on screen. With a screen centre
        // at 960 and an area centre at 910, the camera goes up by 0.5 units and the board appears
        // 50 pixels lower, centred in the area.
        const engine::Vec2 shift = (screen * 0.5f - area.center()) / 100.0f;
        camAt.SetPosition({area.width > 0 ? shift.x : 0, area.height > 0 ? shift.y : 0, at.z});
    }
    SnowParticleCtrl::Place(boardenv::Snow(), layout.cameraHalfHeight);

    // Rank boards get no grid here; their reveal starts with the border lines of the pieces
    // instead.
    if (!rank) LayGridLines(layout, screenW, screenH);

    if (previewSr) {
        const float fn = static_cast<float>(divCount);
        // Texture regions count rows from the top; the board counts them from the bottom.
        engine::Rect region{0, static_cast<float>(texH) - height * fn, width * fn, height * fn};
        // The region covers whole cells only. With a texture 1030 rows high and 5 cells of 200, it
        // starts at row 30, so the surplus is cut from the top. The pivot in the lower left corner
        // lines the preview up with cell (0, 0).
        previewSr->sprite = engine::Sprite::Create(texture, region, {0, 0}, 100);
        previewSr->gameObject()->SetActive(true);
        // The reveal of the previous board, or a hint, ended with alpha 0, so the preview has to
        // be made opaque again.
        previewSr->color = {1, 1, 1, 1};
        // A hint raises the preview to 14 and leaves it there; each new board starts from 4 again.
        previewSr->sortingOrder = 4;
    }
    if (pictureFrameRt && pictureFrameRt->rect) {
        pictureFrameRt->rect->anchoredPosition = layout.frameAnchoredPos;
        pictureFrameRt->rect->sizeDelta = layout.frameSize;
    }
}

// Lines are sorted into two lists by direction so that the end of the reveal can hide them and the
// next Init can park them. Without a template the board simply has no grid.
void BlockMgr::LayGridLines(const board::Layout& layout, float screenW, float screenH) {
    if (!lineTemplate) return;
    const engine::Gradient white(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 1});
    for (const board::GridLine& g : board::ComputeGridLines(layout, screenW, screenH)) {
        engine::Object* obj = BoardHost::Current().MakeObject(lineTemplate->name, *lineTemplate, g.localPos, lineParent);
        auto* line = obj ? obj->GetComponent<LineCtrl>() : nullptr;
        if (!line) continue;
        line->SetSecondPoint(g.secondPoint);
        if (line->lineRenderer) line->lineRenderer->colorGradient = white;
        line->isHorizontal = g.isHorizontal;
        (g.isHorizontal ? _line_horizontal : _line_vertical).push_back(line);
        line->Appear(g.delay, g.offset);
    }
}

namespace {

// A saved puzzle is outside input: it must hold one entry per piece, in home order, on distinct cells.
bool ResumeRecordFits(const IngStageInfo& ing, int blockCount, int divCount) {
    // The count is checked first because the loop below indexes the list up to blockCount.
    if (!ing._block || static_cast<int>(ing._block->Count()) != blockCount) return false;
    std::vector<uint8_t> used(static_cast<size_t>(blockCount), 0);
    for (int i = 0; i < blockCount; ++i) {
        const auto& e = (*ing._block)[static_cast<size_t>(i)];
        // Entry i must describe piece i. With 5 cells to a row, entry 7 has to have its home at x
        // = 2, y = 1.
        if (!e || e->x != i % divCount || e->y != i / divCount) return false;
        // The range test has to come before the cell is used as an index into used.
        if (e->slot_x < 0 || e->slot_y < 0 || e->slot_x >= divCount || e->slot_y >= divCount) return false;
        uint8_t& u = used[static_cast<size_t>(e->slot_y * divCount + e->slot_x)];
        // As many entries as cells, with no cell taken twice, means that every cell is filled
        // exactly once.
        if (u) return false;
        u = 1;
    }
    return true;
}

}  // namespace

// Slots and pieces are appended, so each call needs an Init before it to empty the lists. Slots
// are made first, as each piece is then placed by looking up its slot.
void BlockMgr::SetBlocks() {
    BoardHost& host = BoardHost::Current();
    if (!slotTemplate || !blockTemplate) {
        engine::Log::Error("SetBlocks Error -> the board has no templates");
        return;
    }
    if (!texture || textureNum != stageNum) {
        texture.reset();
        texture = LoadPicture(stageNum);
        textureNum = stageNum;
    }
    const int texH = texture ? texture->height() : 0;
    const int n = divCount;

    for (int i = 0; i < blockCount; ++i) {
        const int x = i % n, y = i / n;
        const Vec3 pos = board::CellCentre(width, height, x, y);
        const std::string name = "slot_" + std::to_string(i);
        engine::Object* obj = host.MakeObject(name, *slotTemplate, pos, slotParent);
        obj->name = name;
        obj->transform.localScale = {1, 1, 1};
        auto* slot = obj->GetComponent<SlotCtrl>();
        slot->Init(x, y, pos, width, height);
        // Objects come from a pool, so the slot is emptied before this board's pieces are dealt
        // into it.
        slot->block = nullptr;
        _slot.push_back(slot);
        // The centres of the first and the last cell are opposite corners of the board. They
        // become the limits that MoveLinkedBlocks keeps a dragged group within.
        if (i == 0) {
            minPosX = obj->transform.localPosition.x;
            minPosY = obj->transform.localPosition.y;
        }
        if (i == blockCount - 1) {
            maxPosX = obj->transform.localPosition.x;
            maxPosY = obj->transform.localPosition.y;
        }
    }

    const IngStageInfo* ing = boardenv::ResumedGame();
    if (ing && !ResumeRecordFits(*ing, blockCount, n)) {
        engine::Log::Error("Resume Error -> the saved pieces do not fit a board of " + std::to_string(blockCount) +
                           " pieces; dealing afresh");
        ing = nullptr;
    }
    std::vector<int> assign;
    if (!ing) {
        // The deal comes from a seed of its own, so a recorded rank game can be dealt again anywhere.
        dealSeed = engine::Random::Global().Next() & rules::kMaxRankSeed;
        // assign[i] is the index of the cell that piece i is dealt to. A resumed puzzle leaves
        // assign empty and takes its cells from the record.
        assign = board::DealFromSeed(blockCount, dealSeed).assign;
    }
    links_ = board::Links::Unlinked(blockCount);

    for (int i = 0; i < blockCount; ++i) {
        const int x = i % n, y = i / n;
        // The lookup cannot give null here: ResumeRecordFits has already checked that each saved
        // cell lies on the board.
        SlotCtrl* target = ing ? GetSlotByLocation((*ing->_block)[static_cast<size_t>(i)]->slot_x,
                                                   (*ing->_block)[static_cast<size_t>(i)]->slot_y)
                               : _slot[static_cast<size_t>(assign[static_cast<size_t>(i)])];
        const std::string name = "block_" + std::to_string(i);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // Rows are flipped between board and texture. With a texture 1000 rows high and cells of
        // 200, the bottom row y = 0 starts at 800 and the top row y = 4 starts at 0.
        engine::Rect region{width * fx, static_cast<float>(texH) - height * (fy + 1), width, height};
        auto sprite = engine::Sprite::Create(texture, region, {0.5f, 0.5f}, 100);
        engine::Object* obj = host.MakeObject(name, *blockTemplate, target->pos, blockParent);
        obj->name = name;
        obj->transform.localScale = {1, 1, 1};
        auto* piece = obj->GetComponent<BlockCtrl>();
        piece->Init(sprite, x, y);
        _block.push_back(piece);
        // Slot and piece must point at each other, and slot_x and slot_y must name the same cell:
        // CurrentGrid reads one half of the board from the slots and the other from the pieces.
        target->block = piece;
        piece->slot = target;
        piece->slot_x = target->x;
        piece->slot_y = target->y;
        // The piece starts invisible over the preview; FadeOutPreview brings the pieces in one by
        // one.
        if (piece->sr) piece->sr->color = {1, 1, 1, 0};
        // The list and the piece share this one entry, so a change made through the piece also
        // shows in the list.
        auto entry = std::make_shared<IngBlockInfo>(x, y, piece->slot_x, piece->slot_y);
        _ingBlock.Add(entry);
        piece->ingBlock = entry;
    }

    // Cleared first, so that a rank game, or a game without a store, does not go on writing to the
    // record of an earlier board.
    ingStageInfo = nullptr;
    // A saved puzzle that was rejected counts as new, which sets its progress back to 0.
    if (!IsRankMode()) SetIngStageInfo(ing == nullptr);
    else if (isRankGameRunning) RecordRankBoard();
    StartRoutine(FadeOutPreview());
}

void BlockMgr::SetIngStageInfo(bool isNew) {
    IngData* store = boardenv::IngStore();
    if (!store) return;
    const int num = boardenv::StageNum();
    std::shared_ptr<IngStageInfo> rec;
    for (auto& r : store->_list)
        if (r && r->imageNum == num) {
            rec = r;
            break;
        }
    if (!rec) {
        // With three records in the list, the last one is removed before the new one is added, so
        // the list stays at three.
        if (store->_list.Count() > 2) store->_list.RemoveAt(store->_list.Count() - 1);
        rec = std::make_shared<IngStageInfo>();
        store->_list.Add(rec);
    }
    rec->lastPlayDate = nrbf::DateTime::NowLocal();
    rec->imageNum = num;
    if (isNew) rec->progress = 0;
    // The record holds the board's own entries, so every later move reaches it in place.
    rec->_block = _ingBlock;
    ingStageInfo = rec;
}

SlotCtrl* BlockMgr::GetSlotByLocation(int x, int y) const {
    // Both coordinates are checked, not just the index: with 5 cells to a row, (5, 0) would give
    // index 5, which is the cell (0, 1).
    if (x < 0 || y < 0 || x >= divCount || y >= divCount) return nullptr;
    const size_t i = static_cast<size_t>(y * divCount + x);
    return i < _slot.size() ? _slot[i] : nullptr;
}

void BlockMgr::SetSlot() {
    for (size_t i = _block.size(); i-- > 0;) _block[i]->SetSlot();
}

void BlockMgr::SaveIng() { boardenv::RequestIngSave(); }

void BlockMgr::InitLink() {
    for (size_t i = _block.size(); i-- > 0;) _block[i]->InitLink();
}

// cellOf maps a piece to its cell and pieceAt a cell to its piece. They come from different
// objects, so they agree only if the slots have been brought up to date after pieces changed
// cells. With 5 cells to a row, slot (3, 2) is cell 13.
board::Grid BlockMgr::CurrentGrid() const {
    board::Grid g;
    g.n = divCount;
    const size_t count = _block.size();
    g.cellOf.resize(count);
    g.pieceAt.assign(count, 0);
    for (size_t i = 0; i < count; ++i) g.cellOf[i] = _block[i]->slot_y * divCount + _block[i]->slot_x;
    for (size_t c = 0; c < _slot.size() && c < count; ++c)
        if (BlockCtrl* b = _slot[c]->block) g.pieceAt[c] = b->HomeIndex(divCount);
    return g;
}

board::BoardState BlockMgr::State() const {
    board::BoardState s;
    s.grid = CurrentGrid();
    s.links = links_;
    // Link data of another board size cannot be indexed by these pieces, so it is replaced by a
    // state with no links.
    if (s.links.parent.size() != _block.size()) s.links = board::Links::Unlinked(static_cast<int>(_block.size()));
    s.fixed.reserve(_block.size());
    for (const BlockCtrl* b : _block) s.fixed.push_back(b->isFixed ? 1 : 0);
    return s;
}

// The rules work on a copy of the board, and the result is then handed to the pieces one by one.
// On an empty board it returns at once, which also keeps the share below from dividing by zero.
void BlockMgr::CheckLink() {
    if (_block.empty()) return;
    board::BoardState state = State();
    const board::LinkCheck check = board::CheckLinks(state);
    links_ = std::move(state.links);
    // Turns the list of newly fixed pieces into one flag per piece, so the loop can look each
    // piece up by index.
    std::vector<uint8_t> fixNow(_block.size(), 0);
    for (int p : check.newlyFixed) fixNow[static_cast<size_t>(p)] = 1;
    int sum = 0;
    for (size_t i = _block.size(); i-- > 0;) {
        // parent[i] is an index into _block. Members of a group get the same parent piece, which
        // is how SetLinkedBlocks finds them later.
        _block[i]->CheckLink(links_.isLink[i], _block[static_cast<size_t>(links_.parent[i])], fixNow[i] != 0);
        // Read only after the piece has taken its new links, so that the sum reflects this check
        // and not the one before.
        sum += _block[i]->isLinked ? 1 : 0;
    }
    isClear = check.cleared;
    // Every piece can touch a true neighbour while the pieces still form two or more groups: such a board is
    // not solved, and a progress of 1 would drop it from the unfinished list, so it stays at 99 % at most.
    if (ingStageInfo) {
        const float share = static_cast<float>(sum) / static_cast<float>(_block.size());
        // With 24 of 25 pieces linked the record gets 0.96; with all 25 linked but in separate
        // groups it gets 0.99.
        ingStageInfo->progress = isClear ? 1.0f : std::min(share, kUnsolvedProgressCap);
    }
    if (isClear) {
        // The bonus counts the seconds up to this drop, on the clock the recorded drops use.
        if (IsRankMode()) clearTime = rules::WholeSeconds(clearStartClock, rankClock);
        StartRoutine(ClearSequence());
    }
}

// One drop can fix many pieces, each asking for the sound. The flag lets the first request through
// and ignores the rest until the sound has been played.
void BlockMgr::PlayFixSound() {
    if (isNeedFixSound) return;
    isNeedFixSound = true;
    // A link sound may already be waiting. Its routine is replaced, but its flag stays set, and
    // PlayBlockSound then chooses between the two.
    if (blockSoundRoutine) StopRoutine(blockSoundRoutine);
    blockSoundRoutine = StartRoutine(PlayBlockSound());
}

void BlockMgr::PlayLinkSound() {
    if (isNeedLinkSound) return;
    isNeedLinkSound = true;
    if (blockSoundRoutine) StopRoutine(blockSoundRoutine);
    blockSoundRoutine = StartRoutine(PlayBlockSound());
}

engine::Routine BlockMgr::PlayBlockSound() {
    // Waiting for the end of the frame collects the requests of all pieces, so the order in which
    // they arrive does not matter: a fix wins over a link.
    co_await engine::EndOfFrame();
    if (isNeedFixSound) BoardSound::PlaySfx("block_correct", false, 1.0f);
    else if (isNeedLinkSound) BoardSound::PlaySfx("block_plus", false, 1.0f);
    // Both flags are cleared, even if only one sound was played; otherwise the link request that
    // lost would block later ones.
    isNeedFixSound = false;
    isNeedLinkSound = false;
    blockSoundRoutine = 0;
}

// The group is every piece with the same parent as the selected one, so it is as current as the
// last link check.
void BlockMgr::SetLinkedBlocks(BlockCtrl* selectedBlock) {
    _linkedBlocks.clear();
    if (!selectedBlock) return;
    for (BlockCtrl* b : _block)
        if (b->linkParentBlock == selectedBlock->linkParentBlock) _linkedBlocks.push_back(b);
    SetOutsideBlocks();
}

void BlockMgr::SetOutsideBlocks() {
    _outSideBlock.clear();
    if (_linkedBlocks.empty()) return;
    board::Grid g;
    g.n = divCount;
    std::vector<int> group;
    g.cellOf.resize(_linkedBlocks.size());
    for (size_t k = 0; k < _linkedBlocks.size(); ++k) {
        // This grid numbers pieces by their place in _linkedBlocks, not by home index, and
        // OutsidePieces returns those same numbers. They must therefore be looked up in
        // _linkedBlocks, not in _block.
        g.cellOf[k] = _linkedBlocks[k]->slot_y * divCount + _linkedBlocks[k]->slot_x;
        group.push_back(static_cast<int>(k));
        // The time of -1 ties the duration to the distance: a piece at alpha 0.4 takes 0.3 seconds
        // to become opaque.
        _linkedBlocks[k]->FadeTo(1, -1);
    }
    for (int k : board::OutsidePieces(g, group)) _outSideBlock.push_back(_linkedBlocks[static_cast<size_t>(k)]);
}

void BlockMgr::MoveLinkedBlocks(BlockCtrl* selectedBlock, Vec3 diff) {
    // The clamp needs the outermost piece on each of the four sides, in the order OutsidePieces
    // gives them; until they are set, nothing moves.
    if (_outSideBlock.size() < 4) return;
    const float sr = screenRatio;
    Vec3 d = diff / adjustX;
    // One offset is clamped for the whole group, using its outermost pieces, so the group stops at
    // the board's edge without losing its shape.
    d = board::ClampGroupOffset(d, sr, _outSideBlock[0]->slot->pos, _outSideBlock[1]->slot->pos,
                                _outSideBlock[2]->slot->pos, _outSideBlock[3]->slot->pos, minPosX, minPosY, maxPosX,
                                maxPosY);
    for (BlockCtrl* b : _linkedBlocks) {
        b->SetSpirteSortingOrder(14);
        // The position is counted from the piece's slot, not from where it was last drawn. diff is
        // therefore the whole drag so far, and repeating a call with the same diff moves nothing
        // further.
        b->transform().localPosition = b->slot->pos + d / sr;
        b->SetLineSortingOrder(0);
    }
}
