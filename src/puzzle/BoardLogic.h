// Board rules that need no scene: cell sizes and screen fitting, the deal, links over a grid, and group moves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace board {

// Side indices, the same as DIRECTION: East 0, West 1, South 2, North 3.
inline constexpr int kEast = 0, kWest = 1, kSouth = 2, kNorth = 3;
inline constexpr int kSideDx[4] = {1, -1, 0, 0};
inline constexpr int kSideDy[4] = {0, 0, -1, 1};

// Cuts a value to three decimals: the product in single precision, the cut toward zero and the
// division in double precision, stored back as single precision (341.3333 gives 341.333).
float TruncateThreeDecimals(float v);

// Integer square root of a piece count, as the board computes it (in double precision, truncated).
int DivCountOf(int blockCount);

// Everything the board's layout derives from the picture and the screen.
struct Layout {
    int divCount = 0;
    float width = 0, height = 0;   // one cell in picture pixels
    float adjustX = 1, adjustY = 1;
    float screenRatio = 1;
    engine::Vec3 parentsPos;       // y is the board's lower edge in world units
    float containerScale = 1;      // screenRatio * adjustX, the scale of the board containers
    engine::Vec3 containerPos;     // position of the board containers
    float cameraHalfHeight = 0;
    engine::Vec3 snowPos;
    float snowScale = 1;
    engine::Vec2 frameAnchoredPos; // the picture frame around the board
    engine::Vec2 frameSize;
};

// Fits a W x H picture cut into divCount x divCount cells to a screen of screenW x screenH pixels.
Layout ComputeLayout(int pictureW, int pictureH, int divCount, float screenW, float screenH, float aspectDiffRatio);

// One grid line of the size-selection view: where it is placed (local, board units), its second point,
// how far it starts off its place and when it slides home.
struct GridLine {
    bool isHorizontal = false;
    int index = 0;                 // 1 .. divCount - 1
    engine::Vec3 localPos;
    engine::Vec3 secondPoint;
    float offset = 0;
    float delay = 0;
};
// Lines in the order they are made: vertical 1, horizontal 1, vertical 2, ...
std::vector<GridLine> ComputeGridLines(const Layout& layout, float screenW, float screenH);

// Centre of cell (x, y) in board units.
engine::Vec3 CellCentre(float width, float height, int x, int y);

// The deal: for each piece i a slot index. draw(n) gives a uniform integer in [0, n).
struct DealResult {
    std::vector<int> assign;
    std::vector<int> traded;       // pieces that took piece 0's slot after their fourth refusal
    int extraDrawsOfPieceZero = 0; // draws of piece 0 past its fourth, when it kept landing on its home
};
DealResult Deal(int blockCount, int divCount, const std::function<int(int)>& draw);

// The three refusals of a candidate slot for piece i (home cell, after the previous piece's slot,
// above the slot of the piece whose home is below).
bool DealRejects(int i, int cand, int divCount, const std::vector<int>& assign);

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
    // Both directions agree and every cell holds one piece.
    bool Consistent() const;
};

// Links of every piece with its four neighbours and the representative of its group.
struct Links {
    std::vector<std::array<bool, 4>> isLink;
    std::vector<uint8_t> isLinked;
    std::vector<int> parent;       // representative piece (smallest home index of the group)
    int linkedCount = 0;           // pieces linked on at least one side
    int ClearGroupSize() const;    // pieces whose representative is piece 0
};
// Forgets every link and computes them from the cells: pieces from the last to the first find their
// true neighbours, and a find merges the two groups under the one whose representative lies lower
// (or, in the same row, further left).
void ComputeLinks(const Grid& grid, Links& out);

// Pieces of the group of `piece`, in home-index order.
std::vector<int> GroupOf(const Links& links, int piece);

// The group's extreme pieces: east (greatest x), west, south, north (greatest y), first in group order.
std::array<int, 4> OutsidePieces(const Grid& grid, const std::vector<int>& group);

// Keeps a drag offset d (board units times screenRatio) so that every piece of the group stays between
// the centres of the first and last cells. pos* are the group's extreme pieces' slot centres.
engine::Vec3 ClampGroupOffset(engine::Vec3 d, float sr, engine::Vec3 eastPos, engine::Vec3 westPos,
                              engine::Vec3 southPos, engine::Vec3 northPos, float minPosX, float minPosY,
                              float maxPosX, float maxPosY);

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
