// A board in play as the rules see it, and the two things that change it: a drop and the link check after it.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Grid.h"
#include "rules/GroupMove.h"

namespace board {

struct BoardState {
    Grid grid;
    Links links;                 // as of the last link check; none on a board that has not had one
    std::vector<uint8_t> fixed;  // pieces a link check found at home; they never move again

    // A board as dealt, before any link check: every piece alone and none fixed, even one dealt at home.
    static BoardState Dealt(Grid grid);
    int Count() const { return grid.Count(); }
    // The piece in a cell may be picked up.
    bool CanPickUp(int cell) const;
    // The pieces that move with the one in a cell.
    std::vector<int> GroupAt(int cell) const;
};

struct DropOutcome {
    bool counted = false;  // the group changed cells: the drop counts as a move
    GroupMove move;        // empty unless counted
};
// The group picked up at fromCell let go over toCell: it moves when toCell is another cell, the group stays on
// the board and covers no fixed piece of another group; otherwise every piece goes back. With isClear nothing
// moves. The caller checks CanPickUp(fromCell).
DropOutcome Drop(BoardState& state, int fromCell, int toCell, bool isClear = false);

struct LinkCheck {
    std::vector<int> newlyFixed;  // pieces fixed by this check, the last home index first
    bool cleared = false;         // one group holds every piece: the board is solved
};
// Recomputes the links from the cells and fixes every piece at home that was not fixed yet.
LinkCheck CheckLinks(BoardState& state);

}  // namespace board
