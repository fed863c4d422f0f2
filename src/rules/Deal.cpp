// The deal: which slot each piece of a new board starts in, from a draw function or from a seed.
#include "rules/Deal.h"

#include <algorithm>

#include "rules/Pcg32.h"

namespace board {

bool DealRejects(int i, int cand, int divCount, const std::vector<int>& assign) {
    if (cand == i) return true;  // its home cell: slot cand has cell (cand mod N, cand div N)
    if (i > 0 && cand == assign[static_cast<size_t>(i) - 1] + 1) return true;
    if (i >= divCount && assign[static_cast<size_t>(i - divCount)] == cand - divCount) return true;
    return false;
}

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

DealResult DealFromSeed(int blockCount, uint64_t seed) {
    rules::Pcg32 rng(seed);
    return Deal(blockCount, DivCountOf(blockCount),
                [&rng](int n) { return static_cast<int>(rng.Below(static_cast<uint32_t>(n))); });
}

Grid DealtGrid(int divCount, uint64_t seed) {
    const DealResult deal = DealFromSeed(divCount * divCount, seed);
    Grid g(divCount);
    g.cellOf = deal.assign;
    g.IndexCells();
    return g;
}

}  // namespace board
