// Plays a recorded rank game again by the board's and the rank game's own rules and recomputes its score.
#pragma once

#include <cstdint>
#include <string>

#include "rules/RankRun.h"

namespace rules {

struct RankReplayOptions {
    int pictureCount = 500;  // pictures a rank board may show: numbers 1 .. pictureCount
};

struct RankReplayResult {
    bool ok = false;
    int64_t score = 0;   // the score the run earns (as far as it could be played when refused)
    std::string reason;  // why the run was refused; empty when ok
};

// Deals every board from its seed and plays every drop as the board takes it. Refuses a run whose board
// sizes leave the rank sequence, whose times do not rise by at least a frame or leave the two minutes, that
// picks up a fixed piece or drags a group off the board, that deals a board before the last one was solved,
// that shows a picture the game does not have, or whose score is not the one its drops earn. A picture may
// come twice: once every picture has been solved in a visit, the game deals them again.
RankReplayResult ReplayRankRun(const RankRun& run, const RankReplayOptions& options = {});

}  // namespace rules
