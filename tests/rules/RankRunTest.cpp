// The JSON form of a rank run: what it looks like, and hostile input refused with a reason, never a crash.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "RankRunFixture.h"
#include "rules/RankRun.h"

namespace {

using nlohmann::json;

// A small valid run written out by hand: one 3x3 board and two drops.
json HandRun() {
    // Each drop is a triple of time, from cell and to cell, so [3.25, 4, 0] takes what lies at
    // cell 4 to cell 0. The times are exact in binary, which lets the tests compare them with
    // EXPECT_EQ. Every call parses a new document, so a caller may edit its copy freely.
    return json::parse(R"({"version": 1, "score": 7,
        "boards": [{"seed": 12345, "picture": 3, "size": 9, "start": 2.5,
                    "drops": [[3.25, 4, 0], [4.0, 8, 8]]}]})");
}

// Every drop field is checked on its own, and the first drop has different from and to cells, so a
// reader that swapped them would fail here.
TEST(RankRunJson, ReadsTheDocumentedForm) {
    rules::RankRun run;
    std::string error;
    ASSERT_TRUE(rules::RankRunFromJson(HandRun(), run, error)) << error;
    EXPECT_EQ(run.score, 7);
    // This has to stop the test on failure, since the lines below index into the board list; the
    // drop count is asserted for the same reason.
    ASSERT_EQ(run._board.size(), 1u);
    const rules::RankBoard& b = run._board[0];
    EXPECT_EQ(b.seed, 12345u);
    EXPECT_EQ(b.picture, 3);
    EXPECT_EQ(b.size, 9);
    EXPECT_EQ(b.start, 2.5);
    ASSERT_EQ(b._drop.size(), 2u);
    EXPECT_EQ(b._drop[0].t, 3.25);
    EXPECT_EQ(b._drop[0].from, 4);
    EXPECT_EQ(b._drop[0].to, 0);
    // The comparison is between JSON values, not text, so key order and spacing don't matter, but
    // a missing, extra or renamed key does.
    EXPECT_EQ(rules::RankRunToJson(run), HandRun()) << "written back the same";
}

// The run goes out as text and is read back, so a number printed with too few digits would come
// back changed.
TEST(RankRunJson, TimesAndSeedsKeepEveryBit) {
    // Gives two boards, the first solved and the second left after at most three drops. GreedyRun
    // records a drop before it tests for a clear, so board 0 has a first drop to overwrite.
    rules::RankRun run = ranktest::GreedyRun(1, 3);
    run._board[0].seed = rules::kMaxRankSeed;
    // A third has no finite binary or decimal form, so exact equality holds only if enough digits
    // are written. It also lies before the board's start of 0.5, so this test relies on the reader
    // accepting a drop time earlier than its board.
    run._board[0]._drop[0].t = 1.0 / 3.0;
    rules::RankRun back;
    std::string error;
    ASSERT_TRUE(rules::ParseRankRun(rules::RankRunToJson(run).dump(), back, error)) << error;
    EXPECT_EQ(back._board[0].seed, rules::kMaxRankSeed);
    EXPECT_EQ(back._board[0]._drop[0].t, 1.0 / 3.0);
}

// Each case makes one edit to a run that is otherwise valid, so the refusal can be put down to
// that edit alone. A new case should keep to this, or it may pass for the wrong reason.
TEST(RankRunJson, HostileInputIsRefusedWithAReason) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
    } cases[] = {
        {"not an object", [](json& j) { j = json::array(); }},
        {"another version", [](json& j) { j["version"] = 2; }},
        {"no score", [](json& j) { j.erase("score"); }},
        {"a negative score", [](json& j) { j["score"] = -1; }},
        {"a score with a fraction", [](json& j) { j["score"] = 7.5; }},
        {"a score as text", [](json& j) { j["score"] = "7"; }},
        {"a score past 32 bits", [](json& j) { j["score"] = 4294967296LL; }},
        {"boards not a list", [](json& j) { j["boards"] = json::object(); }},
        {"no board", [](json& j) { j["boards"] = json::array(); }},
        {"a board not an object", [](json& j) { j["boards"][0] = 5; }},
        {"a seed of 2^53", [](json& j) { j["boards"][0]["seed"] = uint64_t{1} << 53; }},
        {"a seed of 2^64 - 1", [](json& j) { j["boards"][0]["seed"] = UINT64_MAX; }},
        {"a negative seed", [](json& j) { j["boards"][0]["seed"] = -3; }},
        {"picture 0", [](json& j) { j["boards"][0]["picture"] = 0; }},
        {"a size as a float", [](json& j) { j["boards"][0]["size"] = 9.0; }},
        {"a size of a million", [](json& j) { j["boards"][0]["size"] = 1000000; }},
        {"no start", [](json& j) { j["boards"][0].erase("start"); }},
        {"a start past the two minutes", [](json& j) { j["boards"][0]["start"] = 120.5; }},
        {"drops not a list", [](json& j) { j["boards"][0]["drops"] = "many"; }},
        {"a drop of two numbers", [](json& j) { j["boards"][0]["drops"][0] = json::array({3.25, 4}); }},
        {"a drop as an object", [](json& j) { j["boards"][0]["drops"][0] = json::object({{"t", 3.25}}); }},
        {"a negative time", [](json& j) { j["boards"][0]["drops"][0][0] = -0.5; }},
        {"a time as text", [](json& j) { j["boards"][0]["drops"][0][0] = "3.25"; }},
        {"a cell off a 3x3 board", [](json& j) { j["boards"][0]["drops"][0][2] = 9; }},
        {"a negative cell", [](json& j) { j["boards"][0]["drops"][0][1] = -1; }},
        {"a huge cell", [](json& j) { j["boards"][0]["drops"][0][1] = UINT64_MAX; }},
        {"a cell with a fraction", [](json& j) { j["boards"][0]["drops"][0][1] = 1.5; }},
        {"more drops than two minutes hold",
         [](json& j) {
             json drops = json::array();
             // The <= makes one drop more than the limit. Each entry is a proper triple with both
             // cells on the 3x3 board, leaving the count as the thing to refuse.
             for (size_t k = 0; k <= rules::kMaxRankDrops; ++k) drops.push_back(json::array({1.0, 0, 1}));
             j["boards"][0]["drops"] = drops;
         }},
    };
    for (const Case& c : cases) {
        json j = HandRun();
        c.edit(j);
        rules::RankRun run;
        run.score = 99;
        std::string error;
        EXPECT_FALSE(rules::RankRunFromJson(j, run, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // The run had no boards before the call, so one found here was left behind by the failed
        // read.
        EXPECT_TRUE(run._board.empty()) << c.name << ": nothing half-read is left";
        // Writing the edited document out keeps the kinds of its numbers: 9.0 is dumped as 9.0,
        // not 9, and is still a float when parsed again.
        EXPECT_FALSE(rules::ParseRankRun(j.dump(), run, error)) << c.name << " as text";
    }
}

TEST(RankRunJson, BadTextIsRefusedBeforeItIsBuilt) {
    rules::RankRun run;
    std::string error;
    EXPECT_FALSE(rules::ParseRankRun("{\"version\": 1, ", run, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    EXPECT_FALSE(rules::ParseRankRun("", run, error));
    // Nesting far below anything a run has: cut off unread.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The brackets balance, so this is well-formed JSON and only the depth can be the reason to
    // refuse it.
    EXPECT_FALSE(rules::ParseRankRun(deep, run, error));
    EXPECT_NE(error.find("nested"), std::string::npos) << error;
    // One byte over the limit. Blanks alone aren't valid JSON either, so the word "larger" in the
    // message shows that the size is checked before the syntax.
    const std::string big(rules::kMaxRankRunBytes + 1, ' ');
    EXPECT_FALSE(rules::ParseRankRun(big, run, error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    // The deepest place of a valid run is read.
    EXPECT_TRUE(rules::ParseRankRun(HandRun().dump(), run, error)) << error;
}

}  // namespace
