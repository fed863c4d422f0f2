// The board as the rules see it: pieces on a grid of cells, the sides of a cell, links and groups.
#include "rules/Grid.h"

#include <algorithm>
#include <cmath>

namespace board {

// Describes the board by two inverse arrays, cellOf and pieceAt, and derives links and groups from
// them. ComputeLinks reads both arrays, so they must agree before it runs; GroupOf then reads the
// representatives it stored. DivCountOf truncates, so 16 pieces give side 4 and 10 pieces give 3.
int DivCountOf(int blockCount) {
    if (blockCount <= 0) return 0;
    return static_cast<int>(std::sqrt(static_cast<double>(blockCount)));
}

Grid::Grid(int divCount) : n(divCount) {
    cellOf.resize(static_cast<size_t>(n * n));
    pieceAt.resize(static_cast<size_t>(n * n));
    for (int i = 0; i < n * n; ++i) cellOf[static_cast<size_t>(i)] = pieceAt[static_cast<size_t>(i)] = i;
}

// If every piece's cell points back to that piece, no two pieces can share a cell, and with equal
// sizes no cell is left over.
bool Grid::Consistent() const {
    const int count = n * n;
    if (static_cast<int>(cellOf.size()) != count || static_cast<int>(pieceAt.size()) != count) return false;
    for (int p = 0; p < count; ++p) {
        const int c = cellOf[static_cast<size_t>(p)];
        if (c < 0 || c >= count || pieceAt[static_cast<size_t>(c)] != p) return false;
    }
    return true;
}

// Requires every cellOf entry to be a valid cell, since each is used as an index unchecked.
void Grid::IndexCells() {
    pieceAt.assign(cellOf.size(), 0);
    for (size_t p = 0; p < cellOf.size(); ++p) pieceAt[static_cast<size_t>(cellOf[p])] = static_cast<int>(p);
}

int Links::ClearGroupSize() const {
    return static_cast<int>(std::count(parent.begin(), parent.end(), 0));
}

Links Links::Unlinked(int count) {
    Links l;
    l.isLink.assign(static_cast<size_t>(count), {false, false, false, false});
    l.isLinked.assign(static_cast<size_t>(count), 0);
    l.parent.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) l.parent[static_cast<size_t>(i)] = i;
    return l;
}

// Joins groups by union-find while comparing each piece's home neighbours with its present ones.
// With n = 3, piece 4 lying in cell 0 links east only if cell 1 holds piece 5.
void ComputeLinks(const Grid& g, Links& out) {
    const int count = g.Count();
    out = Links::Unlinked(count);
    // Joined groups keep the smaller representative, so a group's is its smallest home index: the lowest
    // row first, then the furthest left.
    std::vector<int>& up = out.parent;
    auto find = [&up](int a) {
        while (up[static_cast<size_t>(a)] != a) {
            // Points a at its grandparent on the way up, which shortens the path for later
            // lookups.
            up[static_cast<size_t>(a)] = up[static_cast<size_t>(up[static_cast<size_t>(a)])];
            a = up[static_cast<size_t>(a)];
        }
        return a;
    };
    for (int p = count - 1; p >= 0; --p) {
        const int hx = p % g.n, hy = p / g.n;
        const int c = g.cellOf[static_cast<size_t>(p)];
        const int cx = g.CellX(c), cy = g.CellY(c);
        for (int side = 0; side < 4; ++side) {
            const int nx = hx + kSideDx[side], ny = hy + kSideDy[side];
            const int sx = cx + kSideDx[side], sy = cy + kSideDy[side];
            // Both neighbours must be on the board, or a row end would wrap: with n = 3, east of
            // piece 2 is x = 3, y = 0, which Cell would turn into piece 3 of the next row.
            if (!g.Inside(nx, ny) || !g.Inside(sx, sy)) continue;
            const int q = g.pieceAt[static_cast<size_t>(g.Cell(sx, sy))];
            if (q != g.Cell(nx, ny)) continue;
            const int a = find(p), b = find(q);
            up[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
            out.isLink[static_cast<size_t>(p)][static_cast<size_t>(side)] = true;
            out.isLinked[static_cast<size_t>(p)] = 1;
        }
        // Counts the piece once, however many of its sides are linked.
        if (out.isLinked[static_cast<size_t>(p)]) ++out.linkedCount;
    }
    // Makes every entry name its representative directly; GroupOf and ClearGroupSize compare
    // entries without following chains.
    for (int p = 0; p < count; ++p) up[static_cast<size_t>(p)] = find(p);
}

std::vector<int> GroupOf(const Links& links, int piece) {
    std::vector<int> group;
    const int rep = links.parent[static_cast<size_t>(piece)];
    for (int i = 0; i < static_cast<int>(links.parent.size()); ++i)
        if (links.parent[static_cast<size_t>(i)] == rep) group.push_back(i);
    return group;
}

// Coordinates are never negative, so -1 can stand for "not set yet". An empty group gives -1 on
// all four sides.
std::array<int, 4> OutsidePieces(const Grid& g, const std::vector<int>& group) {
    int minX = -1, maxX = -1, minY = -1, maxY = -1;
    for (int p : group) {
        const int c = g.cellOf[static_cast<size_t>(p)];
        const int x = g.CellX(c), y = g.CellY(c);
        if (minX == -1 || x < minX) minX = x;
        if (maxX == -1 || x > maxX) maxX = x;
        if (minY == -1 || y < minY) minY = y;
        if (maxY == -1 || y > maxY) maxY = y;
    }
    std::array<int, 4> out{-1, -1, -1, -1};
    auto first = [&](auto pred) {
        for (int p : group)
            if (pred(g.cellOf[static_cast<size_t>(p)])) return p;
        return -1;
    };
    out[kEast] = first([&](int c) { return g.CellX(c) == maxX; });
    out[kWest] = first([&](int c) { return g.CellX(c) == minX; });
    out[kSouth] = first([&](int c) { return g.CellY(c) == minY; });
    out[kNorth] = first([&](int c) { return g.CellY(c) == maxY; });
    return out;
}

}  // namespace board
