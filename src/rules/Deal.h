// The deal: which slot each piece of a new board starts in, from a draw function or from a seed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "rules/Grid.h"

namespace board {

// For each piece i a slot index. draw(n) gives a uniform integer in [0, n).
struct DealResult {
    std::vector<int> assign;
    std::vector<int> traded;       // pieces that took piece 0's slot after their fourth refusal
    int extraDrawsOfPieceZero = 0; // draws of piece 0 past its fourth, when it kept landing on its home
};
DealResult Deal(int blockCount, int divCount, const std::function<int(int)>& draw);

// The three refusals of a candidate slot for piece i (home cell, after the previous piece's slot,
// above the slot of the piece whose home is below).
bool DealRejects(int i, int cand, int divCount, const std::vector<int>& assign);

// The deal of a board of blockCount pieces drawn from rules::Pcg32(seed): the same seed deals the same board
// on every machine, which is what lets a recorded rank game be replayed.
DealResult DealFromSeed(int blockCount, uint64_t seed);
// That deal laid out as a grid.
Grid DealtGrid(int divCount, uint64_t seed);

}  // namespace board
