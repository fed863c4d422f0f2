// The autoplayer's choice of drag: a two-step look-ahead over drags that put a piece beside a true neighbour
// or take a group home, judged by how few groups remain.
#include "app/AutoPlayerSolver.h"

#include <algorithm>

#include "rules/GroupMove.h"

namespace autoplay {
namespace {

using board::BoardState;

// Higher is better: fewer groups first, then more links, then more pieces at home.
int64_t Score(const BoardView& v) { return -static_cast<int64_t>(v.groups) * 1000000 + v.links * 1000 + v.fixed; }

// Every group that may be picked up, once, as its pieces in home order.
std::vector<std::vector<int>> LooseGroups(const BoardState& s) {
    std::vector<std::vector<int>> out;
    const int count = s.Count();
    std::vector<uint8_t> seen(static_cast<size_t>(count), 0);
    for (int p = 0; p < count; ++p) {
        const int rep = s.links.parent[static_cast<size_t>(p)];
        if (seen[static_cast<size_t>(rep)] || s.fixed[static_cast<size_t>(p)]) continue;
        seen[static_cast<size_t>(rep)] = 1;
        out.push_back(board::GroupOf(s.links, p));
    }
    return out;
}

bool Allowed(const BoardState& s, const std::vector<int>& group, int dx, int dy) {
    if (dx == 0 && dy == 0) return false;
    return board::StaysOnBoard(s.grid, group, dx, dy) &&
           board::CanMoveGroup(s.grid, s.links, s.fixed, group, group[0], dx, dy);
}

// The drags worth a look for a group: each piece beside each of its true neighbours outside the group, and the
// whole group home.
std::vector<Drag> CandidatesOf(const BoardState& s, const std::vector<int>& group) {
    const board::Grid& g = s.grid;
    std::vector<Drag> out;
    const int held = group[0];
    const int hc = g.cellOf[static_cast<size_t>(held)];
    auto add = [&](int dx, int dy) {
        for (const Drag& d : out)
            if (d.dx == dx && d.dy == dy) return;
        if (Allowed(s, group, dx, dy)) out.push_back({held, dx, dy});
    };
    add(held % g.n - g.CellX(hc), held / g.n - g.CellY(hc));
    for (int p : group) {
        const int pc = g.cellOf[static_cast<size_t>(p)];
        const int hx = p % g.n, hy = p / g.n;
        for (int side = 0; side < 4; ++side) {
            const int nx = hx + board::kSideDx[side], ny = hy + board::kSideDy[side];
            if (!g.Inside(nx, ny)) continue;
            const int q = g.Cell(nx, ny);
            if (std::binary_search(group.begin(), group.end(), q)) continue;
            const int qc = g.cellOf[static_cast<size_t>(q)];
            // p goes to the cell on the far side of q from where its neighbour would be.
            const int tx = g.CellX(qc) - board::kSideDx[side], ty = g.CellY(qc) - board::kSideDy[side];
            add(tx - g.CellX(pc), ty - g.CellY(pc));
        }
    }
    return out;
}

std::vector<Drag> Candidates(const BoardState& s) {
    std::vector<Drag> all;
    for (const auto& grp : LooseGroups(s)) {
        auto c = CandidatesOf(s, grp);
        all.insert(all.end(), c.begin(), c.end());
    }
    return all;
}

// The drag that takes the loose group of the lowest home index home: always allowed (the cells it takes are
// the homes of its own pieces, never those of fixed pieces), and it fixes at least one more piece.
Drag HomeDrag(const BoardState& s) {
    const auto groups = LooseGroups(s);
    const int held = groups.front()[0];
    const board::Grid& g = s.grid;
    const int c = g.cellOf[static_cast<size_t>(held)];
    return {held, held % g.n - g.CellX(c), held / g.n - g.CellY(c)};
}

}  // namespace

int Drag::ToCell(const board::Grid& g) const {
    const int c = FromCell(g);
    return g.Cell(g.CellX(c) + dx, g.CellY(c) + dy);
}

BoardView Look(const BoardState& s) {
    BoardView v;
    const int count = s.Count();
    std::vector<uint8_t> seen(static_cast<size_t>(count), 0);
    bool anyFixed = false;
    for (int p = 0; p < count; ++p) {
        if (s.grid.AtHome(p)) ++v.fixed;
        const auto& link = s.links.isLink[static_cast<size_t>(p)];
        v.links += (link[board::kEast] ? 1 : 0) + (link[board::kNorth] ? 1 : 0);
        if (s.fixed[static_cast<size_t>(p)]) {
            anyFixed = true;
            continue;
        }
        const int rep = s.links.parent[static_cast<size_t>(p)];
        if (!seen[static_cast<size_t>(rep)]) {
            seen[static_cast<size_t>(rep)] = 1;
            ++v.groups;
        }
    }
    if (anyFixed) ++v.groups;
    v.solved = v.fixed == count;
    return v;
}

BoardView Look(const board::Grid& g) { return Look(Settled(g)); }

BoardState Settled(const board::Grid& g) {
    BoardState s = BoardState::Dealt(g);
    board::CheckLinks(s);
    return s;
}

std::vector<int> GroupOfPiece(const board::Grid& g, int piece) {
    board::Links l;
    board::ComputeLinks(g, l);
    return board::GroupOf(l, piece);
}

bool IsAllowed(const BoardState& s, const Drag& d) {
    if (d.piece < 0 || d.piece >= s.Count()) return false;
    if (!s.CanPickUp(d.FromCell(s.grid))) return false;
    return Allowed(s, board::GroupOf(s.links, d.piece), d.dx, d.dy);
}

bool IsAllowed(const board::Grid& g, const Drag& d) { return IsAllowed(Settled(g), d); }

BoardState After(const BoardState& s, const Drag& d) {
    BoardState next = s;
    board::Drop(next, d.FromCell(s.grid), d.ToCell(s.grid));
    board::CheckLinks(next);
    return next;
}

board::Grid After(const board::Grid& g, const Drag& d) { return After(Settled(g), d).grid; }

std::optional<Drag> ChooseDrag(const BoardState& s, int movesSoFar) {
    if (Look(s).solved) return std::nullopt;
    // Past the budget only home drags: each fixes a piece for good, so the board ends.
    if (movesSoFar >= 2 * s.Count()) return HomeDrag(s);

    struct Option {
        Drag drag;
        BoardState next;
        int64_t now = 0, best = 0;
    };
    std::vector<Option> options;
    for (const Drag& d : Candidates(s)) {
        Option o{d, After(s, d)};
        o.now = o.best = Score(Look(o.next));
        options.push_back(std::move(o));
    }
    if (options.empty()) return HomeDrag(s);
    std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.now > b.now; });
    // The second step, for the most promising first steps only.
    constexpr size_t kDeep = 12;
    for (size_t i = 0; i < std::min(kDeep, options.size()); ++i) {
        Option& o = options[i];
        if (Look(o.next).solved) {
            o.best = INT64_MAX;
            continue;
        }
        for (const Drag& d2 : Candidates(o.next)) o.best = std::max(o.best, Score(Look(After(o.next, d2))));
    }
    const int64_t here = Score(Look(s));
    const Option* pick = nullptr;
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        // Only drags that gain within two steps: the score cannot go round in a circle.
        if (o.best <= here) continue;
        if (!pick || o.best > pick->best || (o.best == pick->best && o.now > pick->now)) pick = &o;
    }
    if (!pick) return HomeDrag(s);
    return pick->drag;
}

std::optional<Drag> ChooseDrag(const board::Grid& g, int movesSoFar) { return ChooseDrag(Settled(g), movesSoFar); }

int SolveCount(board::Grid g) {
    const int bound = 3 * g.Count() + 1;
    BoardState s = Settled(g);
    int moves = 0;
    while (auto d = ChooseDrag(s, moves)) {
        s = After(s, *d);
        if (++moves > bound) return -1;
    }
    return moves;
}

}  // namespace autoplay
