// Board rules that need no scene: cell sizes and screen fitting, the deal, links over a grid, and group moves.
#include "puzzle/BoardLogic.h"

#include <algorithm>
#include <cmath>

namespace board {

using engine::Vec3;

// Keeps the board's rules as functions on piece and cell indices, beside the arithmetic that
// places it on the screen. Deal chooses a starting slot for each piece, and Grid holds the
// arrangement as two tables, cellOf and pieceAt, that mirror each other. ComputeLinks reads a Grid
// into Links, GroupOf picks a group out of them, CanMoveGroup tests a shift and MoveGroup carries
// it out. MoveGroup changes only the Grid, so Links must be computed again before the next
// question about groups.
float TruncateThreeDecimals(float v) {
    float scaled = v * 1000.0f;  // single precision, as the cell size itself
    double cut = std::trunc(static_cast<double>(scaled));
    return static_cast<float>(cut / 1000.0);
}

// The root is cut to a whole number: 16 gives 4, and 10 gives 3.
int DivCountOf(int blockCount) {
    if (blockCount <= 0) return 0;
    return static_cast<int>(std::sqrt(static_cast<double>(blockCount)));
}

// Traced for a 1024 x 1024 picture in 4 x 4 cells on a 1200 x 1600 screen with ratio 0.75: cells
// are 256, adjustX is 0.75 and screenRatio 1200 / 1024 = 1.171875. The container scale is then
// about 0.879 and the board 900 pixels wide, three quarters of the screen.
Layout ComputeLayout(int pictureW, int pictureH, int divCount, float screenW, float screenH, float aspectDiffRatio) {
    Layout l;
    l.divCount = divCount;
    const float n = static_cast<float>(divCount);
    if (divCount > 0) {
        l.width = TruncateThreeDecimals(static_cast<float>(pictureW) / n);
        l.height = TruncateThreeDecimals(static_cast<float>(pictureH) / n);
    }
    l.adjustX = aspectDiffRatio < 1.0f ? aspectDiffRatio : 1.0f;
    l.adjustY = screenH / 1920.0f;
    // The y deliberately uses the unclamped ratio.
    l.parentsPos = Vec3(l.adjustX * (-screenW / 200.0f), l.adjustX * (l.adjustY / aspectDiffRatio) * -3.29f, 0);
    l.screenRatio = screenW < screenH ? screenW / static_cast<float>(pictureW) : screenH / static_cast<float>(pictureH);
    l.containerScale = l.screenRatio * l.adjustX;
    l.containerPos = Vec3(l.adjustX * (l.screenRatio * (l.width * n) / -200.0f), l.parentsPos.y, 0);
    l.cameraHalfHeight = screenH / 200.0f;
    l.snowPos = Vec3(0, l.cameraHalfHeight * 1.1041666f, 0);
    l.snowScale = l.cameraHalfHeight / 9.6f;
    const float s = l.containerScale;
    l.frameAnchoredPos = {0, (l.height * n * s * 0.5f + l.parentsPos.y * 100.0f) / l.adjustY};
    // Twenty pixels more than the board, ten on each side, divided by adjustY to suit a 1920-high
    // reference: 900 pixels at a height of 1600 give 920 / 0.8333 = 1104.
    l.frameSize = {(20.0f + l.width * n * s) / l.adjustY, (20.0f + l.height * n * s) / l.adjustY};
    return l;
}

std::vector<GridLine> ComputeGridLines(const Layout& l, float screenW, float screenH) {
    std::vector<GridLine> lines;
    const int n = l.divCount;
    const float fn = static_cast<float>(n);
    const float s = l.screenRatio * l.adjustX;
    bool flag = true;
    float d = 0.1f;
    for (int i = 1; i < n; ++i) {
        const float fi = static_cast<float>(i);
        GridLine v;
        v.isHorizontal = false;
        v.index = i;
        v.offset = flag ? screenH / 100.0f : -(screenH / 100.0f);
        v.localPos = Vec3(l.width * fi / 100.0f, v.offset / s, 0);
        v.secondPoint = Vec3(0, l.adjustX * (l.screenRatio * (l.height * fn / 100.0f)), 0);
        v.delay = d;
        lines.push_back(v);
        // The delay runs on through both directions: 0.1 for vertical 1, 0.13 for horizontal 1,
        // 0.16 for vertical 2.
        d += 0.03f;
        GridLine h;
        h.isHorizontal = true;
        h.index = i;
        h.offset = flag ? screenW / 100.0f : -(screenW / 100.0f);
        h.localPos = Vec3(h.offset / s, l.height * fi / 100.0f, 0);
        h.secondPoint = Vec3(l.adjustX * (l.screenRatio * (l.width * fn / 100.0f)), 0, 0);
        h.delay = d;
        lines.push_back(h);
        d += 0.03f;
        flag = !flag;
    }
    return lines;
}

// The lower-left corner of the cell plus half a cell: with 200 x 200 cells, (1, 0) gives (2, 0) +
// (1, 1) = (3, 1).
Vec3 CellCentre(float width, float height, int x, int y) {
    return Vec3(width * static_cast<float>(x) / 100.0f, height * static_cast<float>(y) / 100.0f, 0) +
           Vec3(width / 200.0f, height / 200.0f, 0);
}

// Refuses a slot that would leave a piece solved or joined to an earlier one. Only pieces before i
// are looked at, so assign must already hold pieces 0 to i - 1.
bool DealRejects(int i, int cand, int divCount, const std::vector<int>& assign) {
    if (cand == i) return true;  // its home cell: slot cand has cell (cand mod N, cand div N)
    // Piece i - 1 must not get i as its right-hand neighbour. Row ends are not told apart: with 3
    // columns, slot 2 for the previous piece bars slot 3 too.
    if (i > 0 && cand == assign[static_cast<size_t>(i) - 1] + 1) return true;
    // The same for the piece one row below at home: with 3 columns and piece 1 in slot 5, piece 4
    // may not take slot 8, right above it.
    if (i >= divCount && assign[static_cast<size_t>(i - divCount)] == cand - divCount) return true;
    return false;
}

// Goes through the pieces in order and draws each a slot from those still free. The free list
// starts in ascending order and erasing keeps that order, so the same draws give the same deal.
// draw(n) must return an index from 0 to n - 1.
DealResult Deal(int blockCount, int divCount, const std::function<int(int)>& draw) {
    DealResult r;
    if (blockCount <= 0) return r;
    std::vector<int> free(static_cast<size_t>(blockCount));
    for (int k = 0; k < blockCount; ++k) free[static_cast<size_t>(k)] = k;
    r.assign.reserve(free.size());
    auto removeValue = [&free](int v) {
        auto it = std::find(free.begin(), free.end(), v);
        if (it != free.end()) free.erase(it);
    };
    for (int i = 0; i < blockCount; ++i) {
        int attempts = 0;
        for (;;) {
            const int idx = draw(static_cast<int>(free.size()));
            const int cand = free[static_cast<size_t>(idx)];
            if (!DealRejects(i, cand, divCount, r.assign)) {
                removeValue(cand);
                r.assign.push_back(cand);
                break;
            }
            // Up to three redraws; the fourth refused draw falls through to the trade. With one
            // slot left a redraw could only bring up the same one, so the trade comes at once.
            if (attempts <= 2 && free.size() > 1) {
                ++attempts;
                continue;
            }
            if (i == 0) {
                // Piece 0 has nobody to trade with: it keeps drawing until a slot other than its home
                // comes up (a board of one cell has no other slot and keeps it).
                if (free.size() <= 1) {
                    removeValue(cand);
                    r.assign.push_back(cand);
                    break;
                }
                ++r.extraDrawsOfPieceZero;
                continue;
            }
            // Piece 0 moves to the refused slot and piece i takes the one piece 0 had. Writing old
            // over cand and then removing it takes exactly cand out of the free list. The traded
            // slots are not put through DealRejects again.
            const int old = r.assign[0];
            r.assign[0] = cand;
            free[static_cast<size_t>(idx)] = old;
            removeValue(old);
            r.assign.push_back(old);
            r.traded.push_back(i);
            break;
        }
    }
    return r;
}

// Starts solved, with every piece in its home cell.
Grid::Grid(int divCount) : n(divCount) {
    cellOf.resize(static_cast<size_t>(n * n));
    pieceAt.resize(static_cast<size_t>(n * n));
    for (int i = 0; i < n * n; ++i) cellOf[static_cast<size_t>(i)] = pieceAt[static_cast<size_t>(i)] = i;
}

bool Grid::Consistent() const {
    const int count = n * n;
    // The sizes come first so that the lookups below stay in range. After that each piece must be
    // found again through its cell, which also rules out two pieces in one cell.
    if (static_cast<int>(cellOf.size()) != count || static_cast<int>(pieceAt.size()) != count) return false;
    for (int p = 0; p < count; ++p) {
        const int c = cellOf[static_cast<size_t>(p)];
        if (c < 0 || c >= count || pieceAt[static_cast<size_t>(c)] != p) return false;
    }
    return true;
}

// A group goes by its smallest piece index, so parent 0 marks the group of piece 0. The result
// equals the number of pieces when a single group covers the whole board.
int Links::ClearGroupSize() const {
    return static_cast<int>(std::count(parent.begin(), parent.end(), 0));
}

// Two pieces are linked when they lie side by side now just as they do in the picture, wherever
// that is on the board. With 3 columns, piece 4 in cell 0 and piece 5 in cell 1 are linked, though
// neither is at home. All of out is rebuilt, so nothing from an earlier arrangement survives.
void ComputeLinks(const Grid& g, Links& out) {
    const int count = g.Count();
    out.isLink.assign(static_cast<size_t>(count), {false, false, false, false});
    out.isLinked.assign(static_cast<size_t>(count), 0);
    out.parent.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.parent[static_cast<size_t>(i)] = i;
    out.linkedCount = 0;

    // Home index order is row then column, so "lower, or same row and further left" is "smaller index".
    auto merge = [&out, count](int p, int q) {
        const int r = out.parent[static_cast<size_t>(p)];
        const int qr = out.parent[static_cast<size_t>(q)];
        // Only the smaller index spreads. When p's group already has the smaller one nothing
        // happens here, and the link is met again from q's side.
        if (qr < r)
            for (int k = 0; k < count; ++k)
                if (out.parent[static_cast<size_t>(k)] == r) out.parent[static_cast<size_t>(k)] = qr;
    };
    // Sides in the order West, East, South, North.
    static constexpr int kOrder[4] = {kWest, kEast, kSouth, kNorth};
    for (int p = count - 1; p >= 0; --p) {
        const int hx = p % g.n, hy = p / g.n;
        const int c = g.cellOf[static_cast<size_t>(p)];
        const int cx = g.CellX(c), cy = g.CellY(c);
        for (int side : kOrder) {
            const int nx = hx + kSideDx[side], ny = hy + kSideDy[side];
            const int sx = cx + kSideDx[side], sy = cy + kSideDy[side];
            // Both places must be on the board. Without the home test, piece 3 of a 3-column board
            // would look west and find index 2, which belongs to another row.
            if (!g.Inside(nx, ny) || !g.Inside(sx, sy)) continue;
            const int q = g.pieceAt[static_cast<size_t>(g.Cell(sx, sy))];
            if (q != g.Cell(nx, ny)) continue;
            merge(p, q);
            out.isLink[static_cast<size_t>(p)][static_cast<size_t>(side)] = true;
            out.isLinked[static_cast<size_t>(p)] = 1;
        }
        // Counted once per piece, however many of its sides are linked.
        if (out.isLinked[static_cast<size_t>(p)]) ++out.linkedCount;
    }
}

// The result is in ascending piece order, and a piece without links comes back alone. piece must
// be a valid index, and links must belong to the present arrangement.
std::vector<int> GroupOf(const Links& links, int piece) {
    std::vector<int> group;
    const int rep = links.parent[static_cast<size_t>(piece)];
    for (int i = 0; i < static_cast<int>(links.parent.size()); ++i)
        if (links.parent[static_cast<size_t>(i)] == rep) group.push_back(i);
    return group;
}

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
    // In the order east, west, south, north, as ClampGroupOffset takes them. A tie goes to the
    // piece listed first, one piece may fill several places, and an empty group leaves all four at
    // -1.
    std::array<int, 4> out{-1, -1, -1, -1};
    auto first = [&](auto pred) {
        for (int p : group)
            if (pred(g.cellOf[static_cast<size_t>(p)])) return p;
        return -1;
    };
    out[0] = first([&](int c) { return g.CellX(c) == maxX; });
    out[1] = first([&](int c) { return g.CellX(c) == minX; });
    out[2] = first([&](int c) { return g.CellY(c) == minY; });
    out[3] = first([&](int c) { return g.CellY(c) == maxY; });
    return out;
}

// The limits are applied west, east, south, north. A group as wide as the board has its west
// centre on the minimum and its east centre on the maximum, so a drag either way is cut to 0.
Vec3 ClampGroupOffset(Vec3 d, float sr, Vec3 e, Vec3 w, Vec3 s, Vec3 n, float minPosX, float minPosY, float maxPosX,
                      float maxPosY) {
    if (w.x * sr + d.x < minPosX * sr) d.x = minPosX * sr - w.x * sr;
    if (e.x * sr + d.x > maxPosX * sr) d.x = maxPosX * sr - e.x * sr;
    if (s.y * sr + d.y < minPosY * sr) d.y = minPosY * sr - s.y * sr;
    if (n.y * sr + d.y > maxPosY * sr) d.y = maxPosY * sr - n.y * sr;
    return d;
}

bool CanMoveGroup(const Grid& g, const Links& links, const std::vector<uint8_t>& fixed, const std::vector<int>& group,
                  int heldPiece, int dx, int dy) {
    const int heldRep = links.parent[static_cast<size_t>(heldPiece)];
    for (int p : group) {
        const int c = g.cellOf[static_cast<size_t>(p)];
        const int x = g.CellX(c) + dx, y = g.CellY(c) + dy;
        if (!g.Inside(x, y)) continue;  // cannot happen for a clamped drag
        const int t = g.pieceAt[static_cast<size_t>(g.Cell(x, y))];
        // A fixed piece blocks only when it belongs to another group; cells the held group itself
        // occupies are no obstacle.
        if (links.parent[static_cast<size_t>(t)] != heldRep && fixed[static_cast<size_t>(t)]) return false;
    }
    return true;
}

// Shifts the group and sends the pieces it pushes out into the cells it leaves. With 3 columns,
// pieces 0 and 1 at home and dx 1: they go to cells 1 and 2, cell 0 ends up empty, and piece 2
// goes from cell 2 to cell 0. Until the last loop pieceAt still shows the old arrangement, which
// is how the pushed-out pieces are found.
GroupMove MoveGroup(Grid& g, const std::vector<int>& group, int dx, int dy, bool isClear) {
    GroupMove m;
    auto addOnce = [](std::vector<int>& v, int x) {
        if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
    };
    for (int p : group) {
        const int from = g.cellOf[static_cast<size_t>(p)];
        const int tx = g.CellX(from) + dx, ty = g.CellY(from) + dy;
        // -1 keeps the piece where it is: the board is already clear or the target lies outside. A
        // shift of (0, 0) also ends in stayed, through to == from.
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
                m.emptyCells.erase(m.emptyCells.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
    }
    std::vector<uint8_t> inGroup(static_cast<size_t>(g.Count()), 0);
    for (int p : group) inGroup[static_cast<size_t>(p)] = 1;
    for (int c : m.changedCells) {
        const int q = g.pieceAt[static_cast<size_t>(c)];  // the piece there before this move
        // This piece belongs to the group and already has its new cell.
        if (inGroup[static_cast<size_t>(q)]) continue;
        const int qc = g.cellOf[static_cast<size_t>(q)];
        bool found = false;
        // Walks back against the move in whole shifts to the first emptied cell. That is where the
        // run of group cells pushing this piece began, so when the whole group moves, two
        // pushed-out pieces do not get the same cell.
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
        // No emptied cell lay on the way back, so the piece's cellOf entry is left as it was.
        if (!found) ++m.lost;
    }
    // Slot references follow the pieces, the last piece first, as the board does it.
    for (int p = g.Count() - 1; p >= 0; --p) g.pieceAt[static_cast<size_t>(g.cellOf[static_cast<size_t>(p)])] = p;
    return m;
}

}  // namespace board
