// The rank game's scoring as plain functions: the clock, the board sizes, the combo and the clear bonus.
#pragma once

namespace rules {

// A rank game lasts two minutes of its own clock (the clock stands still while the settings are open).
inline constexpr double kRankGameSeconds = 120;
// The clocks count a second when their sum reaches one less this slack: sixty steps of 1/60 s add up to a
// hair under 1 in single precision.
inline constexpr double kSecondSlack = 1e-4;
// The shortest gap between two drops: a drop needs a press and a release, one frame (1/60 s) at the least.
inline constexpr double kMinDropGap = 1.0 / 60.0;

// Pieces of the rank game's n-th board (0 first): 9, 9, 9, 16, 9, 9, 16, 25, then again from the start.
int RankBoardSize(int boardIndex);
inline constexpr int kRankSizeCycle = 8;

// Points for fixing one piece with the combo standing at `combo`; each fix then raises the combo by one.
int FixPoints(int combo);
// The combo after a drop: a drop that moved pieces and fixed none lowers it by one (never below zero);
// a drop that moved nothing, or that fixed a piece, leaves it as the fixes made it.
int ComboAfterDrop(int combo, bool moved, bool fixedAny);
// Points for solving a board clearSeconds whole seconds after it became touchable.
int ClearBonus(int clearSeconds);
// Whole seconds from `from` to `to` on the rank clock, as its one-second steps count them.
int WholeSeconds(double from, double to);

}  // namespace rules
