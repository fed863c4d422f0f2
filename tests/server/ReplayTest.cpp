// Verified rank scores: a run recorded from the game's own board (tests/fixtures/server/rank-run.json, written by
// the game's rank-game scene test through its input path) is accepted with its exact score; tampered runs are refused
// with 422 and logged with the player id.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <pqxx/pqxx>

#include "ServerFixture.h"
#include "server/Log.h"

namespace servertest {
namespace {

// Posts a recorded run to a leaderboard and checks that replaying it decides the outcome, in the
// HTTP answer, the log and the database alike. RecordedRun parses the fixture afresh on each call,
// so a test may alter its copy. ReplayTest captures the server's log lines while a test runs,
// PostRun sends a score together with its run, and LoggedFor searches the captured lines for the
// player's id. The server is already up when the capture is set, and mutex_ guards the lines
// against its threads.
nlohmann::json RecordedRun() {
    std::ifstream in(std::string(BRINDLE_FIXTURES) + "/server/rank-run.json");
    return nlohmann::json::parse(in);
}

class ReplayTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        server::Log::SetCapture([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            logged_.push_back(line);
        });
    }
    void TearDown() override {
        // The capture holds a pointer to this object, so it must be removed before the object is
        // destroyed.
        server::Log::SetCapture(nullptr);
        ServerFixture::TearDown();
    }
    Reply PostRun(const Player& p, int64_t score, const nlohmann::json& run) {
        return Client().Post("/v1/leaderboards/COMPETITION/scores", {{"score", score}, {"run", run}}, p.token);
    }
    bool LoggedFor(const Player& p) {
        std::lock_guard lock(mutex_);
        for (const auto& line : logged_)
            if (line.find("player " + p.id) != std::string::npos) return true;
        return false;
    }
    std::mutex mutex_;
    std::vector<std::string> logged_;
};

TEST_F(ReplayTest, ARunRecordedByTheGameIsAcceptedWithItsExactScore) {
    auto run = RecordedRun();
    const int64_t score = run["score"];
    ASSERT_GT(score, 0);
    ASSERT_GE(run["boards"].size(), 4u);
    Player p = SignIn("device-replay-01", "Ann");
    auto r = PostRun(p, score, run);
    ASSERT_EQ(r.status, 200u) << r.body;
    EXPECT_EQ(r.Json()["score"], score);
    EXPECT_EQ(r.Json()["verified"], true);
    EXPECT_EQ(r.Json()["rank"], 1);
    EXPECT_EQ(Client().Get("/v1/leaderboards/COMPETITION/me", p.token).Json()["score"], score);
    pqxx::connection c(Scratch::PostgresUrl());
    pqxx::work t(c);
    // Compared as jsonb, so key order and spacing do not matter. exec1 throws unless there is
    // exactly one row, so this also shows that a single score was stored.
    auto row = t.exec1("SELECT verified, run::jsonb = '" + run.dump() + "'::jsonb FROM scores");
    EXPECT_TRUE(row[0].as<bool>());
    EXPECT_TRUE(row[1].as<bool>()) << "the run is kept with the score";
}

TEST_F(ReplayTest, TamperedRunsAndRaisedScoresAreRefusedAndLogged) {
    const auto recorded = RecordedRun();
    const int64_t score = recorded["score"];
    struct Case {
        const char* name;
        std::function<void(nlohmann::json& run, int64_t& posted)> tamper;
        const char* code;
    };
    // The first case leaves the run itself intact, so it alone is answered with score_mismatch;
    // the others must be refused for the run.
    const std::vector<Case> cases = {
        {"the posted score raised by one", [](nlohmann::json&, int64_t& posted) { ++posted; }, "score_mismatch"},
        {"the run's score and the posted score raised by one",
         [](nlohmann::json& run, int64_t& posted) {
             // Both numbers agree here, say 501 and 501 for a run worth 500, so comparing them
             // finds nothing and only the replay shows the difference.
             run["score"] = run["score"].get<int64_t>() + 1;
             ++posted;
         },
         "run_rejected"},
        {"the drop that solved the first board let go where it was picked up",
         [](nlohmann::json& run, int64_t&) {
             auto& last = run["boards"][0]["drops"].back();
             // The place of letting go becomes the place of picking up, so the drop moves nothing
             // and the first board is left unsolved.
             last[2] = last[1];
         },
         "run_rejected"},
        {"two drops of the second board out of order",
         [](nlohmann::json& run, int64_t&) {
             auto& d = run["boards"][1]["drops"];
             // Only the times change places: drops at 2.0 and 3.5 seconds become 3.5 and 2.0, so
             // time runs backwards within the board.
             std::swap(d[0][0], d[1][0]);
         },
         "run_rejected"},
        {"a drop after the two minutes",
         [](nlohmann::json& run, int64_t&) { run["boards"].back()["drops"].back()[0] = 121.0; }, "run_rejected"},
        {"a drop on the same frame as the one before",
         [](nlohmann::json& run, int64_t&) {
             auto& d = run["boards"][1]["drops"];
             // One millisecond later still keeps these two in order, so it is the gap, shorter
             // than a frame, that is put to the test.
             d[1][0] = d[0][0].get<double>() + 0.001;
         },
         "run_rejected"},
        {"a board of another size", [](nlohmann::json& run, int64_t&) { run["boards"][2]["size"] = 16; }, "run_rejected"},
        {"not a run", [](nlohmann::json& run, int64_t&) { run = {{"boards", "none"}}; }, "run_rejected"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A fresh copy for each case, so that the changes do not pile up.
        nlohmann::json run = recorded;
        int64_t posted = score;
        cases[i].tamper(run, posted);
        // A new player for each case, so that the log line of an earlier refusal cannot satisfy
        // LoggedFor.
        Player p = SignIn("device-tamper-" + std::to_string(i), "T");
        auto r = PostRun(p, posted, run);
        EXPECT_EQ(r.status, 422u) << cases[i].name << ": " << r.body;
        EXPECT_EQ(r.ErrorCode(), cases[i].code) << cases[i].name;
        EXPECT_TRUE(LoggedFor(p)) << cases[i].name << ": the refusal is logged with the player id";
    }
    pqxx::connection c(Scratch::PostgresUrl());
    pqxx::work t(c);
    EXPECT_EQ(t.exec1("SELECT count(*) FROM scores")[0].as<int>(), 0) << "no refused score is stored";
}

TEST_F(ReplayTest, TheRunIsCheckedEvenWhenUnverifiedScoresAreAllowed) {
    auto config = TestConfig();
    config.acceptUnverifiedScores = true;
    // SetUp has already started a server with the default test settings; this one replaces it.
    StartServer(config);
    auto run = RecordedRun();
    Player p = SignIn("device-replay-02");
    EXPECT_EQ(PostRun(p, run["score"].get<int64_t>() + 1, run).status, 422u) << "a run that is sent must replay";
    // Without a run there is nothing to replay, so the setting lets the score in, marked as
    // unverified.
    auto plain = Client().Post("/v1/leaderboards/COMPETITION/scores", {{"score", 10}}, p.token);
    EXPECT_EQ(plain.status, 200u);
    EXPECT_EQ(plain.Json()["verified"], false);
}

}  // namespace
}  // namespace servertest
