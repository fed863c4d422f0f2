// The autoplayer's choice of drag: a two-step look-ahead over drags that put a piece beside a true neighbour
// or take a group home, judged by how few groups remain.
#include "app/AutoPlayerSolver.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Random.h"

namespace autoplay {
namespace {

struct UnionFind {
    std::vector<int> up;
    explicit UnionFind(int n) : up(static_cast<size_t>(n)) { std::iota(up.begin(), up.end(), 0); }
    int Find(int a) {
        while (up[static_cast<size_t>(a)] != a) {
            up[static_cast<size_t>(a)] = up[static_cast<size_t>(up[static_cast<size_t>(a)])];
            a = up[static_cast<size_t>(a)];
        }
        return a;
    }
    bool Join(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a == b) return false;
        up[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
        return true;
    }
};

// Links of the grid joined into groups (the board's own rule: a piece links to the piece beside it when that
// piece is its true neighbour on that side). With homeNode, every piece at home also joins one extra node.
UnionFind Groups(const board::Grid& g, bool homeNode, int* links = nullptr) {
    const int count = g.Count();
    UnionFind uf(count + 1);
    int l = 0;
    for (int c = 0; c < count; ++c) {
        const int p = g.pieceAt[static_cast<size_t>(c)];
        const int x = g.CellX(c), y = g.CellY(c);
        if (x + 1 < g.n && p % g.n != g.n - 1 && g.pieceAt[static_cast<size_t>(c + 1)] == p + 1) {
            uf.Join(p, p + 1);
            ++l;
        }
        if (y + 1 < g.n && p / g.n != g.n - 1 && g.pieceAt[static_cast<size_t>(c + g.n)] == p + g.n) {
            uf.Join(p, p + g.n);
            ++l;
        }
        if (homeNode && p == c) uf.Join(p, count);
    }
    if (links) *links = l;
    return uf;
}

// Higher is better: fewer groups first, then more links, then more pieces at home.
int64_t Score(const BoardView& v) { return -static_cast<int64_t>(v.groups) * 1000000 + v.links * 1000 + v.fixed; }

// Every group once, as its pieces, skipping groups at home (they cannot be picked up).
std::vector<std::vector<int>> LooseGroups(const board::Grid& g) {
    UnionFind uf = Groups(g, false);
    const int count = g.Count();
    std::vector<std::vector<int>> byRoot(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) byRoot[static_cast<size_t>(uf.Find(p))].push_back(p);
    std::vector<std::vector<int>> out;
    for (auto& grp : byRoot) {
        if (grp.empty()) continue;
        if (g.cellOf[static_cast<size_t>(grp[0])] == grp[0]) continue;  // a group is at home as a whole or not at all
        out.push_back(std::move(grp));
    }
    return out;
}

bool Allowed(const board::Grid& g, const std::vector<int>& group, int dx, int dy) {
    if (dx == 0 && dy == 0) return false;
    for (int p : group) {
        const int c = g.cellOf[static_cast<size_t>(p)];
        const int x = g.CellX(c) + dx, y = g.CellY(c) + dy;
        if (!g.Inside(x, y)) return false;  // the drag is held on the board: this place cannot be reached
        const int t = g.pieceAt[static_cast<size_t>(g.Cell(x, y))];
        const bool own = std::binary_search(group.begin(), group.end(), t);
        if (!own && g.cellOf[static_cast<size_t>(t)] == t) return false;
    }
    return true;
}

// The drags worth a look for a group: each piece beside each of its true neighbours outside the group, and the
// whole group home.
std::vector<Drag> CandidatesOf(const board::Grid& g, const std::vector<int>& group) {
    std::vector<Drag> out;
    const int held = group[0];
    const int hc = g.cellOf[static_cast<size_t>(held)];
    auto add = [&](int dx, int dy) {
        for (const Drag& d : out)
            if (d.dx == dx && d.dy == dy) return;
        if (Allowed(g, group, dx, dy)) out.push_back({held, dx, dy});
    };
    add(held % g.n - g.CellX(hc), held / g.n - g.CellY(hc));
    for (int p : group) {
        const int pc = g.cellOf[static_cast<size_t>(p)];
        const int hx = p % g.n, hy = p / g.n;
        for (int side = 0; side < 4; ++side) {
            const int nx = hx + board::kSideDx[side], ny = hy + board::kSideDy[side];
            if (nx < 0 || ny < 0 || nx >= g.n || ny >= g.n) continue;
            const int q = ny * g.n + nx;
            if (std::binary_search(group.begin(), group.end(), q)) continue;
            const int qc = g.cellOf[static_cast<size_t>(q)];
            // p goes to the cell on the far side of q from where its neighbour would be.
            const int tx = g.CellX(qc) - board::kSideDx[side], ty = g.CellY(qc) - board::kSideDy[side];
            add(tx - g.CellX(pc), ty - g.CellY(pc));
        }
    }
    return out;
}

std::vector<Drag> Candidates(const board::Grid& g) {
    std::vector<Drag> all;
    for (const auto& grp : LooseGroups(g)) {
        auto c = CandidatesOf(g, grp);
        all.insert(all.end(), c.begin(), c.end());
    }
    return all;
}

// The drag that takes the loose group of the lowest home index home: always allowed (the cells it takes are
// the homes of its own pieces, never those of fixed pieces), and it fixes at least one more piece.
Drag HomeDrag(const board::Grid& g) {
    const auto groups = LooseGroups(g);
    const int held = groups.front()[0];
    const int c = g.cellOf[static_cast<size_t>(held)];
    return {held, held % g.n - g.CellX(c), held / g.n - g.CellY(c)};
}

}  // namespace

int Drag::ToCell(const board::Grid& g) const {
    const int c = FromCell(g);
    return g.Cell(g.CellX(c) + dx, g.CellY(c) + dy);
}

BoardView Look(const board::Grid& g) {
    BoardView v;
    UnionFind uf = Groups(g, true, &v.links);
    const int count = g.Count();
    std::vector<uint8_t> seen(static_cast<size_t>(count + 1), 0);
    bool anyHome = false;
    for (int p = 0; p < count; ++p) {
        if (g.cellOf[static_cast<size_t>(p)] == p) {
            ++v.fixed;
            anyHome = true;
        }
        const int r = uf.Find(p);
        if (!seen[static_cast<size_t>(r)]) {
            seen[static_cast<size_t>(r)] = 1;
            ++v.groups;
        }
    }
    (void)anyHome;
    v.solved = v.fixed == count;
    return v;
}

std::vector<int> GroupOfPiece(const board::Grid& g, int piece) {
    UnionFind uf = Groups(g, false);
    std::vector<int> out;
    const int r = uf.Find(piece);
    for (int p = 0; p < g.Count(); ++p)
        if (uf.Find(p) == r) out.push_back(p);
    return out;
}

bool IsAllowed(const board::Grid& g, const Drag& d) {
    if (d.piece < 0 || d.piece >= g.Count()) return false;
    if (g.cellOf[static_cast<size_t>(d.piece)] == d.piece) return false;  // fixed pieces are not picked up
    return Allowed(g, GroupOfPiece(g, d.piece), d.dx, d.dy);
}

board::Grid After(const board::Grid& g, const Drag& d) {
    board::Grid next = g;
    board::MoveGroup(next, GroupOfPiece(g, d.piece), d.dx, d.dy);
    return next;
}

std::optional<Drag> ChooseDrag(const board::Grid& g, int movesSoFar) {
    if (Look(g).solved) return std::nullopt;
    // Past the budget only home drags: each fixes a piece for good, so the board ends.
    if (movesSoFar >= 2 * g.Count()) return HomeDrag(g);

    struct Option {
        Drag drag;
        board::Grid next;
        int64_t now = 0, best = 0;
    };
    std::vector<Option> options;
    for (const Drag& d : Candidates(g)) {
        Option o{d, After(g, d)};
        o.now = o.best = Score(Look(o.next));
        options.push_back(std::move(o));
    }
    if (options.empty()) return HomeDrag(g);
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
    const int64_t here = Score(Look(g));
    const Option* pick = nullptr;
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        // Only drags that gain within two steps: the score cannot go round in a circle.
        if (o.best <= here) continue;
        if (!pick || o.best > pick->best || (o.best == pick->best && o.now > pick->now)) pick = &o;
    }
    if (!pick) return HomeDrag(g);
    return pick->drag;
}

int SolveCount(board::Grid g) {
    const int bound = 3 * g.Count() + 1;
    int moves = 0;
    while (auto d = ChooseDrag(g, moves)) {
        g = After(g, *d);
        if (++moves > bound) return -1;
    }
    return moves;
}

board::Grid DealtGrid(int divCount, uint64_t seed) {
    engine::Random::Generator rng(seed);
    const int count = divCount * divCount;
    board::DealResult deal = board::Deal(count, divCount, [&rng](int n) { return rng.Range(0, n); });
    board::Grid g(divCount);
    for (int p = 0; p < count; ++p) g.cellOf[static_cast<size_t>(p)] = deal.assign[static_cast<size_t>(p)];
    for (int p = 0; p < count; ++p) g.pieceAt[static_cast<size_t>(g.cellOf[static_cast<size_t>(p)])] = p;
    return g;
}

}  // namespace autoplay
