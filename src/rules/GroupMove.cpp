// Moving a group of linked pieces: where it may drop, and which pieces go where when it does.
#include "rules/GroupMove.h"

#include <algorithm>

namespace board {

// Tests and carries out the shift of a whole group by one cell offset. StaysOnBoard and
// CanMoveGroup only read the grid; MoveGroup repeats no test for fixed pieces, so callers ask
// first. MoveGroup writes the group's new cells to cellOf, finds the displaced pieces through the
// still unchanged pieceAt, and only then rebuilds pieceAt.
bool StaysOnBoard(const Grid& g, const std::vector<int>& group, int dx, int dy) {
    for (int p : group) {
        const int c = g.cellOf[static_cast<size_t>(p)];
        if (!g.Inside(g.CellX(c) + dx, g.CellY(c) + dy)) return false;
    }
    return true;
}

bool CanMoveGroup(const Grid& g, const Links& links, const std::vector<uint8_t>& fixed, const std::vector<int>& group,
                  int heldPiece, int dx, int dy) {
    const int heldRep = links.parent[static_cast<size_t>(heldPiece)];
    for (int p : group) {
        const int c = g.cellOf[static_cast<size_t>(p)];
        const int x = g.CellX(c) + dx, y = g.CellY(c) + dy;
        if (!g.Inside(x, y)) continue;  // cannot happen for a drag held on the board
        const int t = g.pieceAt[static_cast<size_t>(g.Cell(x, y))];
        // A target held by the same group is no obstacle, even if fixed, because that piece moves
        // away too.
        if (links.parent[static_cast<size_t>(t)] != heldRep && fixed[static_cast<size_t>(t)]) return false;
    }
    return true;
}

GroupMove MoveGroup(Grid& g, const std::vector<int>& group, int dx, int dy, bool isClear) {
    GroupMove m;
    auto addOnce = [](std::vector<int>& v, int x) {
        if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
    };
    for (int p : group) {
        const int from = g.cellOf[static_cast<size_t>(p)];
        const int tx = g.CellX(from) + dx, ty = g.CellY(from) + dy;
        // -1 means no target. A zero offset gives to == from, so both cases end in stayed.
        const int to = (isClear || !g.Inside(tx, ty)) ? -1 : g.Cell(tx, ty);
        if (to == from || to < 0) {
            m.stayed.push_back(p);
            continue;
        }
        g.cellOf[static_cast<size_t>(p)] = to;
        addOnce(m.moved, p);
        addOnce(m.emptyCells, from);
        addOnce(m.changedCells, to);
    }
    // Cells that some group piece re-entered are not empty.
    for (size_t k = m.emptyCells.size(); k-- > 0;) {
        const int c = m.emptyCells[k];
        for (int p : group)
            if (g.cellOf[static_cast<size_t>(p)] == c) {
                // Counting k down keeps the indexes still to be visited valid after an erase.
                m.emptyCells.erase(m.emptyCells.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
    }
    std::vector<uint8_t> inGroup(static_cast<size_t>(g.Count()), 0);
    for (int p : group) inGroup[static_cast<size_t>(p)] = 1;
    for (int c : m.changedCells) {
        const int q = g.pieceAt[static_cast<size_t>(c)];  // the piece there before this move
        if (inGroup[static_cast<size_t>(q)]) continue;
        const int qc = g.cellOf[static_cast<size_t>(q)];
        bool found = false;
        // With n = 4, a group in cells 0 and 1 moving by (1, 0) leaves only cell 0 empty. The
        // piece displaced from cell 2 tries cell 1, which the group re-entered, and then takes
        // cell 0. When the whole group moves, each unbroken run on a line frees one cell and
        // displaces at most one piece, so no two pieces take the same cell.
        for (int v = 1; v <= g.n; ++v) {
            const int x = g.CellX(qc) - dx * v, y = g.CellY(qc) - dy * v;
            if (!g.Inside(x, y)) continue;
            const int target = g.Cell(x, y);
            if (std::find(m.emptyCells.begin(), m.emptyCells.end(), target) != m.emptyCells.end()) {
                g.cellOf[static_cast<size_t>(q)] = target;
                addOnce(m.moved, q);
                found = true;
                break;
            }
        }
        if (!found) ++m.lost;
    }
    // Slot references follow the pieces, the last piece first, as the board does it.
    for (int p = g.Count() - 1; p >= 0; --p) g.pieceAt[static_cast<size_t>(g.cellOf[static_cast<size_t>(p)])] = p;
    return m;
}

}  // namespace board
