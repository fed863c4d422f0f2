// The keyboard's cursor on the board. Every pick-up, move and drop goes through TouchMgr, so a key drop is refused,
// tinted red and sounded exactly as a finger's is.
#include "puzzle/BoardCursorCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/FocusOverlay.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/SlotCtrl.h"
#include "puzzle/TouchMgr.h"

// Turns key presses into cursor steps and into a group carried from cell to cell. Update reads the
// keys once a frame, Step moves the cursor, Submit picks up or drops, and LateUpdate outlines the
// cell after that. held_ and pickedFrom_ are set and cleared together, because the group's offset
// is measured from the slot where it was lifted. TouchMgr's selectedBlock has the last word on who
// holds the group, so Update compares held_ with it before reading a key.
BoardCursorCtrl* BoardCursorCtrl::instance = nullptr;

namespace {
const engine::Color kCursorColor{1.f, 0.78f, 0.22f, 1.f};

engine::Vec2 ToScreen(engine::Vec3 world) {
    const engine::Camera* cam = BlockMgr::instance && BlockMgr::instance->mainCam ? BlockMgr::instance->mainCam
                                                                                  : engine::Camera::main;
    return cam ? cam->WorldToScreenPoint(world) : world.xy();
}

engine::Vec3 WorldOf(const SlotCtrl* s) { return s->transform().Position(); }
}  // namespace

void BoardCursorCtrl::Awake() { instance = this; }
void BoardCursorCtrl::OnEnable() { engine::KeyNavigator::SetDefaultTarget(this); }
void BoardCursorCtrl::OnDisable() {
    // Another target may have taken the default place since, and it must keep it.
    if (engine::KeyNavigator::DefaultTarget() == this) engine::KeyNavigator::SetDefaultTarget(nullptr);
    held_ = nullptr;
    pickedFrom_ = nullptr;
}
void BoardCursorCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool BoardCursorCtrl::WantsKeys() const { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }

// Cells are stored row by row: on a 3 x 3 board (1, 2) is slot 2 * 3 + 1 = 7. Null means outside
// the board, which Step and LateUpdate use as their edge test.
SlotCtrl* BoardCursorCtrl::SlotAt(int x, int y) const {
    const BlockMgr* m = BlockMgr::instance;
    if (!m || x < 0 || y < 0 || x >= m->divCount || y >= m->divCount) return nullptr;
    const size_t i = static_cast<size_t>(y * m->divCount + x);
    return i < m->_slot.size() ? m->_slot[i] : nullptr;
}

int BoardCursorCtrl::RowStepUp() const {
    const SlotCtrl* a = SlotAt(0, 0);
    const SlotCtrl* b = SlotAt(0, 1);
    // A board without a second row has no direction to measure; +1 is as good as -1 there, since
    // no vertical step can succeed.
    if (!a || !b) return 1;
    return ToScreen(WorldOf(b)).y > ToScreen(WorldOf(a)).y ? 1 : -1;
}

bool BoardCursorCtrl::Step(int dx, int dy) {
    const int nx = cursorX + dx, ny = cursorY + dy * RowStepUp();
    // Tested before anything changes, so a refused step leaves the cursor and the held group where
    // they were.
    if (!SlotAt(nx, ny)) return false;
    cursorX = nx;
    cursorY = ny;
    if (held_) FollowCursor();
    return true;
}

void BoardCursorCtrl::FollowCursor() {
    BlockMgr* m = BlockMgr::instance;
    TouchMgr* t = TouchMgr::instance;
    SlotCtrl* to = SlotAt(cursorX, cursorY);
    if (!m || !t || !to || !pickedFrom_) return;
    // The offset is the whole way from the pick-up slot, not the last step, so nothing adds up
    // over many moves. The check after it reads the held piece's new position and must come
    // second.
    m->MoveLinkedBlocks(held_, WorldOf(to) - WorldOf(pickedFrom_));
    t->CheckMovePosible(held_->transform().Position());
}

void BoardCursorCtrl::Submit() {
    TouchMgr* t = TouchMgr::instance;
    if (!t) return;
    if (!held_) {
        SlotCtrl* s = SlotAt(cursorX, cursorY);
        if (!s) return;
        const engine::Vec2 at = ToScreen(WorldOf(s));
        if (!t->PickUp(s, {at.x, at.y, 0})) return;
        held_ = t->selectedBlock;
        pickedFrom_ = s;
        // The cursor is still on the pick-up slot, so the offset is zero: this runs the move check
        // once before any arrow is pressed.
        FollowCursor();
        return;
    }
    held_ = nullptr;
    pickedFrom_ = nullptr;
    t->SwapBlock();
}

void BoardCursorCtrl::CancelHold() {
    if (!held_) return;
    // With the cursor back on the pick-up slot FollowCursor works out a zero offset. It reads
    // held_ and pickedFrom_, so they are cleared only afterwards.
    if (SlotCtrl* from = pickedFrom_) {
        cursorX = from->x;
        cursorY = from->y;
        FollowCursor();
    }
    held_ = nullptr;
    pickedFrom_ = nullptr;
    if (TouchMgr::instance) TouchMgr::instance->SwapBlock();
}

void BoardCursorCtrl::Update() {
    TouchMgr* t = TouchMgr::instance;
    // A finger took the group over (or the board dropped it, as a rank board does at its end).
    if (held_ && (!t || t->selectedBlock != held_)) {
        held_ = nullptr;
        pickedFrom_ = nullptr;
    }
    // Cancelling uses up the frame: no arrow or Submit is read in it.
    if (held_ && (engine::Input::BackKeyDown() || !WantsKeys())) {
        CancelHold();
        return;
    }
    if (engine::Input::touchCount() > 0) shown = false;
    if (!engine::KeyNavigator::DefaultTargetHasKeys()) return;
    BlockMgr* m = BlockMgr::instance;
    if (!m) return;
    // The board may have fewer cells than when the cursor was last moved: 5 becomes 3 on a board
    // of 4. The inner max keeps the upper bound at 0 or more, since std::clamp needs its bounds in
    // order.
    cursorX = std::clamp(cursorX, 0, std::max(0, m->divCount - 1));
    cursorY = std::clamp(cursorY, 0, std::max(0, m->divCount - 1));
    using engine::NavKey;
    const struct { NavKey key; int dx, dy; } arrows[] = {
        {NavKey::Up, 0, 1}, {NavKey::Down, 0, -1}, {NavKey::Left, -1, 0}, {NavKey::Right, 1, 0}};
    for (const auto& a : arrows) {
        if (!engine::Input::NavDown(a.key)) continue;
        // The first key on a board shows where the cursor is before it moves it.
        if (shown) Step(a.dx, a.dy);
        shown = true;
    }
    if (engine::Input::NavDown(NavKey::Submit)) {
        shown = true;
        Submit();
    }
}

void BoardCursorCtrl::LateUpdate() {
    if (!shown || !WantsKeys()) return;
    SlotCtrl* s = SlotAt(cursorX, cursorY);
    // In the last column the left neighbour stands in; only the distance matters, so either side
    // gives the same width.
    SlotCtrl* right = SlotAt(cursorX + 1, cursorY) ? SlotAt(cursorX + 1, cursorY) : SlotAt(cursorX - 1, cursorY);
    SlotCtrl* row = SlotAt(cursorX, cursorY + 1) ? SlotAt(cursorX, cursorY + 1) : SlotAt(cursorX, cursorY - 1);
    if (!s || !right || !row) return;
    // A cell's size on the screen from its neighbours' centres.
    const engine::Vec2 c = ToScreen(WorldOf(s));
    const float w = std::abs(ToScreen(WorldOf(right)).x - c.x), h = std::abs(ToScreen(WorldOf(row)).y - c.y);
    const float px = std::max(1.f, engine::Camera::screenSize.y / 960.f);
    const float inset = 2 * px;
    engine::FocusOverlay::Add({c.x - w / 2 + inset, c.y - h / 2 + inset, w - 2 * inset, h - 2 * inset},
                              kCursorColor, (held_ ? 5 : 3) * px);
}
