// A rank run made by a simple player that sends the lowest loose piece's group home with every drop.
#pragma once

#include <vector>

#include "rules/BoardState.h"
#include "rules/Deal.h"
#include "rules/RankRun.h"
#include "rules/RankScoring.h"

namespace ranktest {

// Boards of the rank sequence, each solved drop by drop, half a second apart; the last one left unsolved
// after `lastDrops` drops. The score is left at zero for the caller to claim.
inline rules::RankRun GreedyRun(int solvedBoards, int lastDrops) {
    rules::RankRun run;
    double t = 0.5;
    for (int i = 0; i <= solvedBoards; ++i) {
        rules::RankBoard b;
        b.seed = 1000 + static_cast<uint64_t>(i) * 77;
        b.picture = 10 + i;
        b.size = rules::RankBoardSize(i);
        b.start = t;
        board::BoardState s = board::BoardState::Dealt(board::DealtGrid(board::DivCountOf(b.size), b.seed));
        for (int k = 0; i < solvedBoards || k < lastDrops; ++k) {
            int piece = 0;
            while (s.fixed[static_cast<size_t>(piece)]) ++piece;
            const int from = s.grid.cellOf[static_cast<size_t>(piece)];
            t += 0.5;
            b._drop.push_back({t, from, piece});
            board::Drop(s, from, piece);
            if (board::CheckLinks(s).cleared) break;
        }
        run._board.push_back(b);
        t += 2.0;
    }
    return run;
}

}  // namespace ranktest
