// Plays a recorded rank game again by the board's and the rank game's own rules and recomputes its score.
#include "rules/RankReplay.h"

#include "rules/BoardState.h"
#include "rules/Deal.h"
#include "rules/RankScoring.h"

namespace rules {
namespace {

// Times come from a clock summed in single precision; this much either way is the same instant.
constexpr double kTimeSlack = 1e-4;

}  // namespace

// Deals every board again from its seed, runs the recorded drops through Drop and CheckLinks, and
// adds up the points they earn. The first broken rule ends the replay with a reason. Combo, time
// of the last drop and time of the last solve carry over from board to board. The claimed score is
// compared last, so r.score holds the replayed total even when that claim is refused, but is not
// set by an earlier refusal.
RankReplayResult ReplayRankRun(const RankRun& run, const RankReplayOptions& options) {
    RankReplayResult r;
    auto refuse = [&r](std::string why) {
        r.ok = false;
        r.reason = std::move(why);
        return r;
    };
    if (run._board.empty()) return refuse("the run has no board");
    if (run._board.size() > kMaxRankBoards) return refuse("the run has more boards than a game can hold");

    int64_t score = 0;
    int combo = 0;
    double lastDrop = -1;    // time of the last drop, or -1 before the first
    double boardEnded = 0;   // the earliest a board can be dealt: the drop that solved the one before
    size_t drops = 0;
    for (size_t i = 0; i < run._board.size(); ++i) {
        const RankBoard& b = run._board[i];
        const std::string where = "board " + std::to_string(i + 1);
        if (b.size != RankBoardSize(static_cast<int>(i)))
            return refuse(where + " has " + std::to_string(b.size) + " pieces, not the " +
                          std::to_string(RankBoardSize(static_cast<int>(i))) + " of the rank sequence");
        if (b.picture < 1 || b.picture > options.pictureCount) return refuse(where + " shows no picture of the game");
        if (b.seed > kMaxRankSeed) return refuse(where + " has a seed out of range");
        // The negated comparison also refuses a start that is not a number, which a plain "less
        // than" would let through. The drop times below are tested the same way.
        if (!(b.start >= boardEnded - kTimeSlack) || b.start > kRankGameSeconds)
            return refuse(where + " starts before the board before it was solved");
        drops += b._drop.size();
        // The limit covers all boards together and is tested before this board's drops are played.
        if (drops > kMaxRankDrops) return refuse("the run has more drops than a game can hold");

        // A dealt board has no links yet, so its first drop moves a single piece.
        board::BoardState state = board::BoardState::Dealt(board::DealtGrid(board::DivCountOf(b.size), b.seed));
        bool solved = false;
        for (size_t k = 0; k < b._drop.size(); ++k) {
            const RankDrop& d = b._drop[k];
            const std::string at = where + " drop " + std::to_string(k + 1);
            if (solved) return refuse(at + " comes after the board was solved");
            if (!(d.t >= b.start - kTimeSlack)) return refuse(at + " comes before the board could be touched");
            if (!(d.t <= kRankGameSeconds)) return refuse(at + " comes after the time ran out");
            // lastDrop is not reset between boards, so the gap also holds between the last drop of
            // one board and the first of the next.
            if (lastDrop >= 0 && !(d.t >= lastDrop + kMinDropGap - kTimeSlack))
                return refuse(at + " is not a frame after the drop before it");
            lastDrop = d.t;
            // Has to come before GroupAt and Drop, which use the cells as indexes unchecked.
            if (d.from < 0 || d.to < 0 || d.from >= state.Count() || d.to >= state.Count())
                return refuse(at + " is off the board");
            if (!state.CanPickUp(d.from)) return refuse(at + " picks up a fixed piece");
            const board::Grid& g = state.grid;
            // Drop would just send such a group back, but a drag is held on the board, so a record
            // like this cannot come from play.
            if (!board::StaysOnBoard(g, state.GroupAt(d.from), g.CellX(d.to) - g.CellX(d.from),
                                     g.CellY(d.to) - g.CellY(d.from)))
                return refuse(at + " drags its group off the board");

            // A drop onto its own cell or onto another group's fixed piece is not refused; it
            // moves nothing and is not counted.
            const board::DropOutcome drop = board::Drop(state, d.from, d.to);
            const board::LinkCheck check = board::CheckLinks(state);
            // Each fixed piece is paid at the combo before it is raised: from combo 2, three
            // pieces earn FixPoints of 2, 3 and 4 and leave the combo at 5.
            for (size_t f = 0; f < check.newlyFixed.size(); ++f) score += FixPoints(combo++);
            combo = ComboAfterDrop(combo, drop.counted, !check.newlyFixed.empty());
            if (check.cleared) {
                score += ClearBonus(WholeSeconds(b.start, d.t));
                solved = true;
                boardEnded = d.t;
            }
        }
        // Only the last board may stay unsolved, as when the time runs out on it.
        if (!solved && i + 1 < run._board.size()) return refuse(where + " was not solved, yet another board came");
    }
    r.score = score;
    if (run.score != score)
        return refuse("the drops earn " + std::to_string(score) + " points, not the " + std::to_string(run.score) +
                      " the run claims");
    r.ok = true;
    return r;
}

}  // namespace rules
