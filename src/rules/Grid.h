// The board as the rules see it: pieces on a grid of cells, the sides of a cell, links and groups.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace board {

// Side indices, the same everywhere on the board: East 0, West 1, South 2, North 3 (y grows northward).
inline constexpr int kEast = 0, kWest = 1, kSouth = 2, kNorth = 3;
inline constexpr int kSideDx[4] = {1, -1, 0, 0};
inline constexpr int kSideDy[4] = {0, 0, -1, 1};

// Integer square root of a piece count, as the board computes it (in double precision, truncated).
int DivCountOf(int blockCount);

// Pieces on a grid: piece i has its home in cell i; cellOf[i] is the cell it lies in, pieceAt[c] the piece in cell c.
struct Grid {
    int n = 0;
    std::vector<int> cellOf;
    std::vector<int> pieceAt;

    Grid() = default;
    explicit Grid(int divCount);  // the solved board
    int Count() const { return n * n; }
    int CellX(int c) const { return c % n; }
    int CellY(int c) const { return c / n; }
    int Cell(int x, int y) const { return y * n + x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < n && y < n; }
    bool AtHome(int piece) const { return cellOf[static_cast<size_t>(piece)] == piece; }
    // Both directions agree and every cell holds one piece.
    bool Consistent() const;
    // pieceAt rebuilt from cellOf.
    void IndexCells();
};

// Links of every piece with its four neighbours and the representative of its group.
struct Links {
    std::vector<std::array<bool, 4>> isLink;
    std::vector<uint8_t> isLinked;
    std::vector<int> parent;       // representative piece (smallest home index of the group)
    int linkedCount = 0;           // pieces linked on at least one side
    int ClearGroupSize() const;    // pieces whose representative is piece 0
    // No links: every piece its own group (a board before its first link check).
    static Links Unlinked(int count);
};
// Forgets every link and computes them from the cells: a piece links on a side when the piece beside it
// there is its true neighbour, and linked pieces form one group under its smallest home index.
void ComputeLinks(const Grid& grid, Links& out);

// Pieces of the group of `piece`, in home-index order.
std::vector<int> GroupOf(const Links& links, int piece);

// The group's extreme pieces: east (greatest x), west, south, north (greatest y), first in group order.
std::array<int, 4> OutsidePieces(const Grid& grid, const std::vector<int>& group);

}  // namespace board
