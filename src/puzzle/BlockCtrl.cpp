// One piece of the picture: its home and current cell, its links and fixed state, and how it looks.
#include "puzzle/BlockCtrl.h"

#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardHost.h"
#include "puzzle/LineCtrl.h"
#include "puzzle/SlotCtrl.h"
#include "rules/Grid.h"

using engine::Color;
using engine::Vec3;

using board::kEast;
using board::kNorth;
using board::kSouth;
using board::kWest;

// Keeps one piece's cell, group links and fixed state, and drives its colour, glow and border
// lines from them. CheckLink is the centre: it stores new links, settles whether the piece becomes
// fixed, starts the fix effect, then adds or drops a line on each side. It reads slot_x and
// slot_y, so SetSlotPos has to place the piece first. Pieces of one group share the same
// linkParentBlock, and a piece on its own points to itself.
void BlockCtrl::Awake() {
    if (!sr) sr = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (!linkParentBlock) linkParentBlock = this;
}

void BlockCtrl::Init(std::shared_ptr<engine::Sprite> sprite, int homeX, int homeY) {
    if (!isSetLineColor) SetLineColor();
    if (sr) sr->sprite = std::move(sprite);
    x = homeX;
    y = homeY;
    InitLink();
    childCount = 1;
    isFixed = false;
    if (glowRect) {
        const float w = BlockMgr::instance ? BlockMgr::instance->width : 256.0f;
        // FadeOutGlowRect leaves the glow enlarged to 3, so the scale has to be set again here; a
        // width of 512 gives 2.
        const float s = w / 256.0f;
        glowRect->transform().localScale = {s, s, s};
        glowRect->gameObject()->SetActive(false);
    }
}

void BlockCtrl::SetSlot() {
    slot = BlockMgr::instance ? BlockMgr::instance->GetSlotByLocation(slot_x, slot_y) : nullptr;
    if (slot) slot->block = this;
}

// Moves the piece and records its cell but leaves the slot's block pointer alone. SetSlot makes
// that link from slot_x and slot_y, so it must run after them.
void BlockCtrl::SetSlotPos(SlotCtrl* s) {
    if (!s) return;
    slot_x = s->x;
    slot_y = s->y;
    transform().localPosition = s->pos;
    if (ingBlock) {
        ingBlock->slot_x = s->x;
        ingBlock->slot_y = s->y;
    }
}

void BlockCtrl::InitLink() {
    _isLink = {false, false, false, false};
    isLinked = false;
    linkParentBlock = this;
}

void BlockCtrl::CheckLink(const std::array<bool, 4>& links, BlockCtrl* parent, bool fixNow) {
    BlockMgr* mgr = BlockMgr::instance;
    _isLink = links;
    isLinked = links[0] || links[1] || links[2] || links[3];
    linkParentBlock = parent ? parent : this;

    // A piece that is already fixed stays fixed whatever fixNow says, so the sound, the animation
    // and the rank score are not repeated.
    if (isFixed) {
        FadeTo(1, -1);
    } else if (fixNow) {
        // Set before ShowLinkOrFix, which chooses the fix or the link animation by this flag.
        isFixed = true;
        ShowLinkOrFix();
        if (BlockMgr::IsRankMode() && mgr) mgr->AddRankScoreForFix();
    } else {
        isFixed = false;
        FadeTo(1, -1);
    }

    SetSpirteSortingOrder(isLinked ? 11 : 5);

    const int n = mgr ? mgr->divCount : 0;
    for (int k : {kEast, kWest, kSouth, kNorth}) {
        // Sides on the board's rim get no line, just like linked sides. With divCount 4, a piece
        // at slot_x 3 has none to the east.
        const bool edge = (k == kWest && slot_x == 0) || (k == kEast && slot_x == n - 1) ||
                          (k == kSouth && slot_y == 0) || (k == kNorth && slot_y == n - 1);
        if (_isLink[static_cast<size_t>(k)] || edge) {
            if (_line[static_cast<size_t>(k)]) RemoveLine(k);
        } else if (!_line[static_cast<size_t>(k)]) {
            MakeLine(k);
        }
        // Read again because the code above may have just made or removed the line. Fixed lines
        // use 13, above the 12 of a neighbour's normal line, and both stay above the sprite's 5 or
        // 11.
        if (LineCtrl* line = _line[static_cast<size_t>(k)]; line && line->lineRenderer) {
            line->lineRenderer->colorGradient = isFixed ? g_fix : g_normal;
            line->lineRenderer->sortingOrder = isFixed ? 13 : 12;
        }
    }
}

// A group's parent counts the pieces that point to it, itself included; any other piece counts as
// 1. A parent of three that joins another group goes from 3 to 1 and returns true once, as the new
// count is stored.
bool BlockCtrl::IsChangeChildCount() {
    int n = 1;
    if (linkParentBlock == this && BlockMgr::instance) {
        n = 0;
        for (BlockCtrl* b : BlockMgr::instance->_block) n += b->linkParentBlock == this;
    }
    if (n == childCount) return false;
    childCount = n;
    return true;
}

void BlockCtrl::ShowLinkOrFix() {
    if (isFixed) StartRoutine(FixAnimation());
    else if (isLinked) StartRoutine(LinkAnimation());
}

engine::Routine BlockCtrl::FixAnimation() {
    if (BlockMgr::instance) BlockMgr::instance->PlayFixSound();
    // Runs as its own routine, so its one-second wait does not hold up the colour change below.
    StartRoutine(FadeOutGlowRect());
    // Zero time applies the half alpha at once; the wait then keeps it visible before the 0.7
    // second return to full.
    ChangeSrColor({1, 1, 1, 0.5f}, 0);
    co_await engine::Seconds(0.1);
    ChangeSrColor({1, 1, 1, 1}, 0.7f);
}

engine::Routine BlockCtrl::LinkAnimation() {
    if (BlockMgr::instance) BlockMgr::instance->PlayLinkSound();
    for (int i = 0; i < 2; ++i) {
        ChangeSrColor({1, 1, 1, 0.5f}, 0.1f);
        // Each wait matches the tween's time. A shorter one would let the next ChangeSrColor stop
        // the fade before it reached its target.
        co_await engine::Seconds(0.1);
        ChangeSrColor({1, 1, 1, 1}, 0.1f);
        co_await engine::Seconds(0.1);
    }
}

void BlockCtrl::SetLineColor() {
    g_normal = engine::Gradient(Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
    g_fix = engine::Gradient(Color{0, 1, 0, 1}, Color{0, 1, 0, 1});
    isSetLineColor = true;
}

bool BlockCtrl::RankColoursFrozen() const {
    return BlockMgr::IsRankMode() && BlockMgr::instance && BlockMgr::instance->remainRankGameTime <= 0;
}

void BlockCtrl::FadeTo(float to, float t) {
    if (RankColoursFrozen() || !sr) return;
    const float from = sr->color.a;
    // A time of -1 means a constant speed of half a second for a full fade: from 0.5 to 1 takes
    // 0.25 seconds, and no difference means no tween.
    if (t == -1) t = std::fabs(from - to) * 0.5f;
    engine::Tweens::StopAll(gameObject());
    if (t <= 0) {
        sr->color = {1, 1, 1, to};
        return;
    }
    engine::TweenArgs args;
    args.time = t;
    engine::SpriteRenderer* target = sr;
    engine::Tweens::Float(gameObject(), from, to, args, [target](float v) { target->color = {1, 1, 1, v}; });
}

// Once rank time has run out colours stay as they are, unless isEndRankGame is passed to get past
// that check.
void BlockCtrl::ChangeSrColor(Color c, float t, bool isEndRankGame) {
    if (!sr) return;
    if (BlockMgr::IsRankMode() && BlockMgr::instance && BlockMgr::instance->remainRankGameTime <= 0 && !isEndRankGame)
        return;
    // Tweens are stopped by owner, so a separate colorActionObj keeps this call from ending other
    // tweens on the piece's own object.
    engine::Object* owner = colorActionObj ? colorActionObj : gameObject();
    engine::Tweens::StopAll(owner);
    if (t <= 0) {
        sr->color = c;
        return;
    }
    engine::TweenArgs args;
    args.time = t;
    engine::SpriteRenderer* target = sr;
    engine::Tweens::Colour(owner, sr->color, c, args, [target](Color v) { target->color = v; });
}

engine::Routine BlockCtrl::FadeOutGlowRect() {
    if (!glowRect) co_return;
    engine::Object* glow = glowRect->gameObject();
    glow->SetActive(true);
    engine::TweenArgs args;
    args.time = 1.0f;
    args.ease = engine::Ease::EaseOutQuart;
    engine::Tweens::Vector3(glow, glow->transform.localScale, {3, 3, 3}, args,
                            [glow](Vec3 s) { glow->transform.localScale = s; });
    engine::SpriteRenderer* g = glowRect;
    engine::Tweens::Float(glow, 1, 0, args, [g](float a) { g->color = {1, 1, 1, a}; });
    // Must last as long as both tweens, or the glow would be switched off before it had faded out.
    co_await engine::Seconds(1.0);
    glow->SetActive(false);
}

void BlockCtrl::SetSpirteSortingOrder(int v) {
    if (sr) sr->sortingOrder = v;
}

void BlockCtrl::SetLineSortingOrder(int v) {
    for (LineCtrl* l : _line)
        if (l && l->lineRenderer) l->lineRenderer->sortingOrder = v;
}

// Puts a fresh line on all four sides regardless of links or rim; a later CheckLink takes away
// those that do not belong.
void BlockCtrl::SetAllLine() {
    for (int k : {kEast, kWest, kSouth, kNorth}) {
        if (_line[static_cast<size_t>(k)]) RemoveLine(k);
        LineCtrl* line = MakeLine(k);
        if (line && line->lineRenderer) {
            line->lineRenderer->colorGradient = g_normal;
            line->lineRenderer->sortingOrder = 12;
        }
    }
}

LineCtrl* BlockCtrl::MakeLine(int side) {
    BlockMgr* mgr = BlockMgr::instance;
    if (!mgr || !mgr->lineTemplate || !sr || !sr->sprite) return nullptr;
    const engine::Vec2 px = sr->sprite->PixelSize();
    // A 256-pixel square sprite gives 2.56 each way, so the east line starts at (1.28, -1.28).
    // Only the second point is multiplied by blockParent's scale, since the start is placed under
    // the sprite's object.
    const float w = px.x / 100.0f, h = px.y / 100.0f;
    const Vec3 s = mgr->blockParent ? mgr->blockParent->transform.localScale : Vec3{1, 1, 1};
    Vec3 start, second;
    switch (side) {
        case kEast: start = {w / 2, -h / 2, 0}; second = {0, h * s.y, 0}; break;
        case kWest: start = {-w / 2, -h / 2, 0}; second = {0, h * s.y, 0}; break;
        case kSouth: start = {-w / 2, -h / 2, 0}; second = {w * s.x, 0, 0}; break;
        default: start = {-w / 2, h / 2, 0}; second = {w * s.x, 0, 0}; break;
    }
    engine::Object* obj = BoardHost::Current().MakeObject("blockLine", *mgr->lineTemplate, start, sr->gameObject());
    if (!obj) return nullptr;
    obj->name = "blockLine";
    auto* line = obj->GetComponent<LineCtrl>();
    if (!line) return nullptr;
    line->SetSecondPoint(second);
    if (line->lineRenderer) line->lineRenderer->sortingOrder = 12;
    _line[static_cast<size_t>(side)] = line;
    return line;
}

// Switches the line's object off without destroying it, and clears the entry so that CheckLink
// sees a bare side and can make a new line.
void BlockCtrl::RemoveLine(int side) {
    if (LineCtrl* line = _line[static_cast<size_t>(side)]) line->gameObject()->SetActive(false);
    _line[static_cast<size_t>(side)] = nullptr;
}
