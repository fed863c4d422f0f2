// The autoplayer's brain: looks at a board (which piece lies in which cell) and picks the next drag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/BoardLogic.h"

namespace autoplay {

// One drag as a player makes it: press on the cell of `piece`, move by (dx, dy) cells, lift.
struct Drag {
    int piece = -1;    // home index of the piece under the finger
    int dx = 0, dy = 0;
    int FromCell(const board::Grid& g) const { return g.cellOf[static_cast<size_t>(piece)]; }
    int ToCell(const board::Grid& g) const;
};

// What the solver sees of one board.
struct BoardView {
    int groups = 0;        // groups of linked pieces, the pieces at home counting as one
    int links = 0;         // pairs of true neighbours lying side by side
    int fixed = 0;         // pieces in their home cell
    bool solved = false;
};
BoardView Look(const board::Grid& grid);

// The group (home indices, ascending) the piece belongs to on this grid.
std::vector<int> GroupOfPiece(const board::Grid& grid, int piece);

// Whether the drag keeps its group on the board and covers no fixed piece of another group (the board would
// refuse it otherwise).
bool IsAllowed(const board::Grid& grid, const Drag& drag);

// The board after the drag, by the board's own move rule.
board::Grid After(const board::Grid& grid, const Drag& drag);

// The next drag, or none when the board is solved. `movesSoFar` lets the solver fall back to drags that
// only take groups home once it has spent its budget of exploring moves, so every board ends within
// 3 x (piece count) drags. Every drag returned is allowed and changes the board.
std::optional<Drag> ChooseDrag(const board::Grid& grid, int movesSoFar = 0);

// Plays a board to its end with ChooseDrag; the drags made, or -1 when it ran over the bound (a bug).
int SolveCount(board::Grid grid);

// A dealt board as the game deals it: seed drives a small generator of its own.
board::Grid DealtGrid(int divCount, uint64_t seed);

}  // namespace autoplay
