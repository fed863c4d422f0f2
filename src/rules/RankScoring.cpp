// The rank game's scoring as plain functions: the clock, the board sizes, the combo and the clear bonus.
#include "rules/RankScoring.h"

#include <algorithm>
#include <cmath>

namespace rules {

int RankBoardSize(int boardIndex) {
    static constexpr int kSizes[kRankSizeCycle] = {9, 9, 9, 16, 9, 9, 16, 25};
    const int i = boardIndex < 0 ? 0 : boardIndex % kRankSizeCycle;
    return kSizes[i];
}

int FixPoints(int combo) { return 3 * combo; }

int ComboAfterDrop(int combo, bool moved, bool fixedAny) {
    if (moved && !fixedAny) return std::max(0, combo - 1);
    return combo;
}

int ClearBonus(int clearSeconds) {
    if (clearSeconds <= 10) return 16;
    if (clearSeconds <= 20) return 15;
    if (clearSeconds <= 30) return 14;
    if (clearSeconds <= 40) return 13;
    if (clearSeconds <= 50) return 12;
    if (clearSeconds <= 60) return 11;
    return 10;
}

int WholeSeconds(double from, double to) {
    const double d = to - from + kSecondSlack;
    if (!(d > 0)) return 0;
    return static_cast<int>(std::floor(std::min(d, 1e6)));
}

}  // namespace rules
