// The autoplayer's brain: looks at a board (which piece lies in which cell) and picks the next drag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/BoardState.h"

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
    int groups = 0;        // groups of linked pieces, the fixed pieces counting as one
    int links = 0;         // pairs of true neighbours lying side by side
    int fixed = 0;         // pieces in their home cell
    bool solved = false;
};
BoardView Look(const board::BoardState& state);
BoardView Look(const board::Grid& grid);

// A grid as the board leaves it after a drop: links checked, every piece at home fixed.
board::BoardState Settled(const board::Grid& grid);

// The group (home indices, ascending) the piece belongs to on this grid.
std::vector<int> GroupOfPiece(const board::Grid& grid, int piece);

// Whether the board takes the drag: the piece may be picked up and its group moves (see board::Drop).
bool IsAllowed(const board::BoardState& state, const Drag& drag);
bool IsAllowed(const board::Grid& grid, const Drag& drag);

// The board after the drag, by the board's own drop and link check.
board::BoardState After(const board::BoardState& state, const Drag& drag);
board::Grid After(const board::Grid& grid, const Drag& drag);

// The next drag, or none when the board is solved. `movesSoFar` lets the solver fall back to drags that
// only take groups home once it has spent its budget of exploring moves, so every board ends within
// 3 x (piece count) drags. Every drag returned is allowed and changes the board. The state is the board's
// own (a fresh rank board has no links and no fixed piece yet); a grid is taken as settled.
std::optional<Drag> ChooseDrag(const board::BoardState& state, int movesSoFar = 0);
std::optional<Drag> ChooseDrag(const board::Grid& grid, int movesSoFar = 0);

// Plays a board to its end with ChooseDrag; the drags made, or -1 when it ran over the bound (a bug).
int SolveCount(board::Grid grid);

}  // namespace autoplay
