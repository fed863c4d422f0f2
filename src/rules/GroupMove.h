// Moving a group of linked pieces: where it may drop, and which pieces go where when it does.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Grid.h"

namespace board {

// Every piece of the group stays on the board when it moves by (dx, dy) cells (a drag is held on the board,
// so no drop can be anywhere else).
bool StaysOnBoard(const Grid& grid, const std::vector<int>& group, int dx, int dy);

// A group may cover its own cells and unfixed pieces, never a fixed piece of another group.
bool CanMoveGroup(const Grid& grid, const Links& links, const std::vector<uint8_t>& fixed,
                  const std::vector<int>& group, int heldPiece, int dx, int dy);

// The outcome of moving a group by (dx, dy) cells.
struct GroupMove {
    std::vector<int> moved;        // pieces that changed cell, each once, in the order they moved
    std::vector<int> stayed;       // group pieces that went back to their own cell
    std::vector<int> emptyCells;   // cells the group left and did not re-enter
    std::vector<int> changedCells; // cells the group moved into
    int lost = 0;                  // displaced pieces that found no cell (never for an allowed move)
};
// Moves the group and steps each displaced piece back against the move to the first cell the group left
// on its line. Updates grid.cellOf and then grid.pieceAt. With isClear nothing moves.
GroupMove MoveGroup(Grid& grid, const std::vector<int>& group, int dx, int dy, bool isClear = false);

}  // namespace board
