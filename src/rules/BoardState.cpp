// A board in play as the rules see it, and the two things that change it: a drop and the link check after it.
#include "rules/BoardState.h"

namespace board {

// Holds the grid, links and fixed flags of a board and changes them in two steps. Drop moves
// pieces in the grid but leaves links and fixed as they were, so CheckLinks has to follow before
// the next pick-up or drop relies on them.
BoardState BoardState::Dealt(Grid grid) {
    BoardState s;
    const int count = grid.Count();
    s.grid = std::move(grid);
    s.links = Links::Unlinked(count);
    s.fixed.assign(static_cast<size_t>(count), 0);
    return s;
}

bool BoardState::CanPickUp(int cell) const {
    if (cell < 0 || cell >= Count()) return false;
    return !fixed[static_cast<size_t>(grid.pieceAt[static_cast<size_t>(cell)])];
}

std::vector<int> BoardState::GroupAt(int cell) const {
    return GroupOf(links, grid.pieceAt[static_cast<size_t>(cell)]);
}

DropOutcome Drop(BoardState& s, int fromCell, int toCell, bool isClear) {
    DropOutcome out;
    const int held = s.grid.pieceAt[static_cast<size_t>(fromCell)];
    const std::vector<int> group = GroupOf(s.links, held);
    const int dx = s.grid.CellX(toCell) - s.grid.CellX(fromCell);
    const int dy = s.grid.CellY(toCell) - s.grid.CellY(fromCell);
    // StaysOnBoard is needed as well, because CanMoveGroup skips target cells outside the board
    // instead of refusing them.
    const bool moves = toCell != fromCell && StaysOnBoard(s.grid, group, dx, dy) &&
                       CanMoveGroup(s.grid, s.links, s.fixed, group, held, dx, dy);
    if (!moves) {
        // A zero offset lists the whole group as stayed, which tells the caller to put it back.
        out.move = MoveGroup(s.grid, group, 0, 0, isClear);
        return out;
    }
    out.move = MoveGroup(s.grid, group, dx, dy, isClear);
    out.counted = true;
    return out;
}

LinkCheck CheckLinks(BoardState& s) {
    LinkCheck out;
    ComputeLinks(s.grid, s.links);
    for (int p = s.Count() - 1; p >= 0; --p) {
        uint8_t& f = s.fixed[static_cast<size_t>(p)];
        if (f || !s.grid.AtHome(p)) continue;
        f = 1;
        out.newlyFixed.push_back(p);
    }
    // A group of all pieces includes piece 0, its smallest index, so counting the pieces under
    // representative 0 is enough. The first test keeps an empty board from passing as 0 == 0.
    out.cleared = s.Count() > 0 && s.links.ClearGroupSize() == s.Count();
    return out;
}

}  // namespace board
