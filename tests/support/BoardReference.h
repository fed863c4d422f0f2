// A reference for the board's rules, written apart from them and as plainly as possible, for tests to check
// the board against: groups by a walk over true neighbours, and a group move as the rotation of chains.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

namespace boardref {

// The board as cells: pieceAt[c] is the piece in cell c of an n x n board (piece p belongs in cell p).
struct Cells {
    int n = 0;
    std::vector<int> pieceAt;
    int CellOf(int piece) const {
        return static_cast<int>(std::find(pieceAt.begin(), pieceAt.end(), piece) - pieceAt.begin());
    }
};

// The pieces linked to `piece`: its true neighbours (the pieces whose homes are beside its home) that lie on
// the same side of it as at home, their true neighbours lying so, and on. Ascending.
inline std::vector<int> Group(const Cells& b, int piece) {
    const int n = b.n;
    std::vector<int> cellOf(static_cast<size_t>(n * n));
    for (int c = 0; c < n * n; ++c) cellOf[static_cast<size_t>(b.pieceAt[static_cast<size_t>(c)])] = c;
    std::set<int> seen{piece};
    std::vector<int> todo{piece};
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        const int px = p % n, py = p / n;
        const int cx = cellOf[static_cast<size_t>(p)] % n, cy = cellOf[static_cast<size_t>(p)] / n;
        for (const auto& s : steps) {
            const int hx = px + s[0], hy = py + s[1];  // a true neighbour's home
            const int x = cx + s[0], y = cy + s[1];    // the cell on that side of p
            if (hx < 0 || hy < 0 || hx >= n || hy >= n || x < 0 || y < 0 || x >= n || y >= n) continue;
            const int q = hy * n + hx;
            if (b.pieceAt[static_cast<size_t>(y * n + x)] != q || seen.count(q)) continue;
            seen.insert(q);
            todo.push_back(q);
        }
    }
    return {seen.begin(), seen.end()};
}

// The group moved by (dx, dy) cells, which must keep it on the board. Follow the move from each cell the
// group leaves through the group's cells to the first cell that is not the group's: along that chain every
// piece steps one move forward, and the piece it covers comes round to the cell left behind.
inline Cells Move(const Cells& b, const std::vector<int>& group, int dx, int dy) {
    Cells out = b;
    if (dx == 0 && dy == 0) return out;
    const int n = b.n;
    auto inGroup = [&](int cell) {
        return std::find(group.begin(), group.end(), b.pieceAt[static_cast<size_t>(cell)]) != group.end();
    };
    for (int p : group) {
        const int start = b.CellOf(p);
        const int bx = start % n - dx, by = start / n - dy;
        if (bx >= 0 && by >= 0 && bx < n && by < n && inGroup(by * n + bx)) continue;  // not where a chain starts
        std::vector<int> chain{start};
        int x = start % n, y = start / n;
        while (inGroup(chain.back())) {
            x += dx;
            y += dy;
            chain.push_back(y * n + x);
        }
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            out.pieceAt[static_cast<size_t>(chain[i + 1])] = b.pieceAt[static_cast<size_t>(chain[i])];
        out.pieceAt[static_cast<size_t>(chain.front())] = b.pieceAt[static_cast<size_t>(chain.back())];
    }
    return out;
}

}  // namespace boardref
