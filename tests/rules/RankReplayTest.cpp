// Replaying a recorded rank game: a run as played is accepted with its score, a tampered one is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "RankRunFixture.h"
#include "rules/RankReplay.h"

namespace {

using rules::RankRun;

// Gives each test its own valid run, which it can copy and change in one place, so that a refusal
// can only come from that change.
class RankReplay : public ::testing::Test {
protected:
    void SetUp() override {
        run = ranktest::GreedyRun(3, 2);
        // The fresh run claims zero points, so this replay refuses it but still works out the
        // score. Storing that score makes the claim true, and the second replay must accept it. If
        // an ASSERT here fails, the test body is not run.
        const rules::RankReplayResult r = rules::ReplayRankRun(run);
        ASSERT_FALSE(r.ok) << "a run claiming zero points";
        ASSERT_GT(r.score, 0);
        run.score = r.score;
        ASSERT_TRUE(rules::ReplayRankRun(run).ok) << rules::ReplayRankRun(run).reason;
    }
    RankRun run;
};

TEST_F(RankReplay, ARunSurvivesItsJsonForm) {
    const std::string text = rules::RankRunToJson(run).dump();
    RankRun back;
    std::string error;
    ASSERT_TRUE(rules::ParseRankRun(text, back, error)) << error;
    const rules::RankReplayResult r = rules::ReplayRankRun(back);
    EXPECT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.score, run.score);
    // Comparing the JSON forms covers every field that is written out, including those that do not
    // affect the score.
    EXPECT_EQ(rules::RankRunToJson(back), rules::RankRunToJson(run));
}

TEST_F(RankReplay, TamperedRunsAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::function<void(RankRun&)> tamper;
        const char* reason;  // a word the reason must hold
    } cases[] = {
        {"score raised by one", [](RankRun& r) { ++r.score; }, "claims"},
        {"the solving drop of board 1 let go where it was picked up",
         [](RankRun& r) { r._board[0]._drop.back().to = r._board[0]._drop.back().from; }, "not solved"},
        {"two drops out of order", [](RankRun& r) { std::swap(r._board[1]._drop[0].t, r._board[1]._drop[1].t); },
         "frame"},
        {"a drop half a frame after the one before",
         [](RankRun& r) { r._board[1]._drop[1].t = r._board[1]._drop[0].t + 1.0 / 120; }, "frame"},
        {"a drop after the two minutes", [](RankRun& r) { r._board.back()._drop.back().t = 120.5; }, "time ran out"},
        {"a drop before its board could be touched",
         [](RankRun& r) { r._board[2]._drop[0].t = r._board[2].start - 0.25; }, "touched"},
        {"a board of the wrong size", [](RankRun& r) { r._board[2].size = 16; }, "rank sequence"},
        {"a board dealt before the last was solved",
         [](RankRun& r) { r._board[1].start = r._board[0]._drop.back().t - 0.25; }, "before"},
        {"a fixed piece picked up",
         [](RankRun& r) {
             // The last drop left its piece fixed in its target cell, so picking up from there
             // must be refused. Half a second keeps clear of the frame rule. Both back() calls are
             // evaluated before push_back changes the list.
             auto& d = r._board.back()._drop;
             d.push_back({d.back().t + 0.5, d.back().to, d.back().to});
         },
         "fixed"},
        {"a picture the game does not have", [](RankRun& r) { r._board[2].picture = 501; }, "picture"},
        {"a cell off the board", [](RankRun& r) { r._board[0]._drop[0].to = 9; }, "off the board"},
        {"no board", [](RankRun& r) { r._board.clear(); }, "no board"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so changes do not add up.
        RankRun t = run;
        c.tamper(t);
        const rules::RankReplayResult r = rules::ReplayRankRun(t);
        EXPECT_FALSE(r.ok) << c.name;
        // Checking the reason as well shows that the intended rule refused the run and not another
        // one that the change also happened to break.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.name << ": " << r.reason;
    }
}

TEST_F(RankReplay, DropsOneFrameApartAndADropAtTheLastInstantAreAccepted) {
    RankRun t = run;
    auto& last = t._board.back()._drop;
    // One sixtieth of a second is the smallest gap accepted; the table above has half of that
    // refused.
    last[1].t = last[0].t + 1.0 / 60;
    EXPECT_TRUE(rules::ReplayRankRun(t).ok) << rules::ReplayRankRun(t).reason;
    // The limit is inclusive: 120 passes where 120.5 is refused. This keeps the drops in order
    // only as long as no drop follows this one.
    last[1].t = 120;
    EXPECT_TRUE(rules::ReplayRankRun(t).ok) << "the drop the clock makes when it runs out";
}

TEST_F(RankReplay, ADropOverAFixedPieceMovesNothingAndLowersNoCombo) {
    // Append to the unsolved last board a drop of a loose piece onto a fixed one: refused by the board,
    // so it moves nothing and the score stays as it was.
    RankRun t = run;
    // A reference into the copy, so the drop appended below becomes part of the run that is
    // replayed.
    rules::RankBoard& b = t._board.back();
    // The run stores no positions, so the board is dealt again from its size and seed and the
    // recorded drops are played on it in order.
    board::BoardState s = board::BoardState::Dealt(board::DealtGrid(board::DivCountOf(b.size), b.seed));
    for (const rules::RankDrop& d : b._drop) {
        board::Drop(s, d.from, d.to);
        board::CheckLinks(s);
    }
    int loose = -1, fixedCell = -1;
    // Finds the first loose piece that is a group of its own, so the drop carries nothing else,
    // and the last fixed cell. The fixed flags are indexed by piece, not by cell, hence the lookup
    // through pieceAt.
    for (int c = 0; c < s.Count(); ++c) {
        const int p = s.grid.pieceAt[static_cast<size_t>(c)];
        if (s.fixed[static_cast<size_t>(p)]) fixedCell = c;
        else if (loose < 0 && s.GroupAt(c).size() == 1) loose = c;
    }
    // A cell still at -1 would be refused as off the board and would not test the fixed piece.
    ASSERT_GE(loose, 0);
    ASSERT_GE(fixedCell, 0);
    b._drop.push_back({b._drop.back().t + 0.5, loose, fixedCell});
    const rules::RankReplayResult r = rules::ReplayRankRun(t);
    // The claimed score is unchanged, so the run is accepted only if the extra drop neither adds
    // nor costs points.
    EXPECT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.score, run.score);
}

}  // namespace
