// The board by keyboard or gamepad: the arrows move a cursor between cells, Submit picks up the piece under it (its
// group with it) and drops the group where the cursor has taken it, through the same checks as a finger's drop.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/KeyNavigator.h"

class BlockCtrl;
class SlotCtrl;

class BoardCursorCtrl : public engine::Component, public engine::IKeyTarget {
public:
    static BoardCursorCtrl* instance;

    // The cell under the cursor (cell-index coordinates of the board) and whether the keys hold a group.
    int cursorX = 0, cursorY = 0;
    bool Holding() const { return held_ != nullptr; }
    // Shown once a key has been used on this board; a finger hides it again.
    bool shown = false;

    bool WantsKeys() const override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    // Moves the cursor one cell in a screen direction (dx, dy in {-1, 0, 1}, y up); false at the board's edge.
    bool Step(int dx, int dy);
    // Submit: pick up or drop.
    void Submit();
    // Puts a held group back where it was picked up.
    void CancelHold();

private:
    SlotCtrl* SlotAt(int x, int y) const;
    // Which way the cell index grows on the screen (+1 or -1 along y), read from the slots' positions.
    int RowStepUp() const;
    void FollowCursor();
    BlockCtrl* held_ = nullptr;
    SlotCtrl* pickedFrom_ = nullptr;
};
