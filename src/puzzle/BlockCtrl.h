// One piece of the picture: its home and current cell, its links and fixed state, and how it looks.
#pragma once

#include <array>
#include <memory>

#include "data/IngData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Gradient.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine
class LineCtrl;
class SlotCtrl;

class BlockCtrl : public engine::Component {
public:
    engine::SpriteRenderer* sr = nullptr;
    engine::Object* colorActionObj = nullptr;  // carries the colour tweens, apart from the alpha tweens
    int x = 0, y = 0;                          // home cell
    int slot_x = 0, slot_y = 0;                // current cell
    SlotCtrl* slot = nullptr;
    BlockCtrl* linkParentBlock = nullptr;
    std::array<bool, 4> _isLink{};             // by DIRECTION
    bool isLinked = false;
    bool isFixed = false;
    std::shared_ptr<IngBlockInfo> ingBlock;
    std::array<LineCtrl*, 4> _line{};          // border line of each side, or none
    engine::SpriteRenderer* glowRect = nullptr;
    engine::Gradient g_normal, g_fix;
    bool isSetLineColor = false;
    int childCount = 1;

    void Awake() override;

    // Prepares the piece for a new board (its border lines stay as they were).
    void Init(std::shared_ptr<engine::Sprite> sprite, int x, int y);
    void SetSlot();
    // Moves the piece to slot without touching any slot's piece reference.
    void SetSlotPos(SlotCtrl* slot);
    int HomeIndex(int divCount) const { return y * divCount + x; }

    // --- Links ---------------------------------------------------------------------------------
    void InitLink();
    // Takes the links found for this piece and whether the link check fixed it now, then settles its draw
    // order and border lines.
    void CheckLink(const std::array<bool, 4>& links, BlockCtrl* parent, bool fixNow);
    bool IsChangeChildCount();
    void ShowLinkOrFix();

    // --- Look ------------------------------------------------------------------------------------
    void SetLineColor();
    // Alpha to `to` over t seconds; t = -1 takes half the alpha difference in seconds.
    void FadeTo(float to, float t);
    void ChangeSrColor(engine::Color c, float t, bool isEndRankGame = false);
    engine::Routine FadeOutGlowRect();
    void SetSpirteSortingOrder(int v);
    void SetLineSortingOrder(int v);
    void SetAllLine();
    LineCtrl* MakeLine(int side);
    void RemoveLine(int side);

private:
    engine::Routine FixAnimation();
    engine::Routine LinkAnimation();
    bool RankColoursFrozen() const;
};
