// Score posts, competition ranks ("1224"), pages, the caller's row, retried posts, and the rebuild of a Redis board
// from PostgreSQL. CLASSIC takes scores as posted; COMPETITION needs rank-game runs.
#include <gtest/gtest.h>

#include <future>
#include <pqxx/pqxx>
#include <thread>

#include "ServerFixture.h"
#include "server/leaderboards/ScoreWriter.h"
#include "server/store/RedisPool.h"
#include "server/store/RedisScript.h"

namespace servertest {
namespace {

class LeaderboardTest : public ServerFixture {
protected:
    Reply Post(const Player& p, int64_t score, const std::string& board = "CLASSIC",
               std::vector<std::pair<std::string, std::string>> headers = {}) {
        return Client().Post("/v1/leaderboards/" + board + "/scores", {{"score", score}}, p.token, std::move(headers));
    }
    // Rows of a page as "rank:name:score".
    static std::vector<std::string> Rows(const nlohmann::json& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(std::to_string(e["rank"].get<int64_t>()) + ":" + e["name"].get<std::string>() + ":" +
                          std::to_string(e["score"].get<int64_t>()));
        return out;
    }
    static int64_t Count(const std::string& sql) {
        pqxx::connection c(Scratch::PostgresUrl());
        pqxx::work t(c);
        return t.exec1(sql)[0].as<int64_t>();
    }
    // Waits for done, ten seconds at most (for a machine under load); returns done().
    static bool Until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return done();
    }
    static bool SomeoneWaitsForARowLock() {
        return Count("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'") == 1;
    }
    // Holds the player's best row of a board until the returned transaction ends, so that a write to it waits.
    struct RowHold {
        pqxx::connection connection{Scratch::PostgresUrl()};
        pqxx::work work{connection};
        explicit RowHold(const Player& p) {
            work.exec_params("SELECT score FROM best_scores WHERE player_id = $1 FOR UPDATE", std::stoll(p.id));
        }
    };
};

TEST_F(LeaderboardTest, EqualScoresShareARankAndTheNextRankSkips) {
    Player ann = SignIn("device-lb-ann", "Ann"), bo = SignIn("device-lb-bo", "Bo"), cy = SignIn("device-lb-cy", "Cy"),
           di = SignIn("device-lb-di", "Di"), ed = SignIn("device-lb-ed", "Ed");
    Post(ann, 100);
    Post(bo, 90);
    Post(cy, 90);
    // A post's answer carries its rank at that moment: 100, 90, 90 are better than 80; only 100 beats a 90.
    EXPECT_EQ(Post(di, 80).Json()["rank"], 4);
    EXPECT_EQ(Post(ed, 90).Json()["rank"], 2);
    auto top = Client().Get("/v1/leaderboards/CLASSIC/top?limit=10", di.token).Json();
    // Hand-worked: 100 is first; three players at 90 share second; 80 is fifth.
    auto rows = Rows(top["entries"]);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "1:Ann:100");
    EXPECT_EQ(rows[1].substr(0, 2), "2:");
    EXPECT_EQ(rows[2].substr(0, 2), "2:");
    EXPECT_EQ(rows[3].substr(0, 2), "2:");
    EXPECT_EQ(rows[4], "5:Di:80");
    EXPECT_EQ(top["total"], 5);
    EXPECT_EQ(top["me"]["rank"], 5);
    EXPECT_EQ(top["me"]["name"], "Di");
    EXPECT_TRUE(top["nextCursor"].is_null());
    auto me = Client().Get("/v1/leaderboards/CLASSIC/me", cy.token).Json();
    EXPECT_EQ(me["rank"], 2);
    EXPECT_EQ(me["score"], 90);
    EXPECT_EQ(me["playerId"], cy.id);
}

TEST_F(LeaderboardTest, TheBestScoreIsKeptAndEveryScoreIsStored) {
    Player ann = SignIn("device-lb-ann", "Ann"), bo = SignIn("device-lb-bo", "Bo");
    auto first = Post(ann, 50).Json();
    EXPECT_EQ(first["best"], 50);
    EXPECT_EQ(first["rank"], 1);
    EXPECT_EQ(first["verified"], false);
    Post(bo, 70);
    auto lower = Post(ann, 30).Json();
    EXPECT_EQ(lower["score"], 30);
    EXPECT_EQ(lower["best"], 50);
    EXPECT_EQ(lower["rank"], 2);
    auto higher = Post(ann, 80).Json();
    EXPECT_EQ(higher["best"], 80);
    EXPECT_EQ(higher["rank"], 1);
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/me", ann.token).Json()["score"], 80);
    EXPECT_EQ(Count("SELECT count(*) FROM scores WHERE board = 'CLASSIC'"), 4);
    EXPECT_EQ(Count("SELECT score FROM best_scores WHERE board = 'CLASSIC' AND player_id = " + ann.id), 80);
}

TEST_F(LeaderboardTest, TopPagesFollowTheCursorToTheEnd) {
    std::vector<Player> players;
    for (int i = 0; i < 25; ++i) {
        players.push_back(SignIn("device-page-" + std::to_string(100 + i), "P" + std::to_string(i)));
        // Scores 1000, 990, ..., with every fifth player tying the one before.
        Post(players.back(), 1000 - 10 * (i - i / 5));
    }
    std::vector<int64_t> ranks, scores;
    std::string cursor;
    int pages = 0;
    do {
        auto page = Client().Get("/v1/leaderboards/CLASSIC/top?limit=10" + (cursor.empty() ? "" : "&cursor=" + cursor),
                                 players[0].token).Json();
        for (const auto& e : page["entries"]) {
            ranks.push_back(e["rank"]);
            scores.push_back(e["score"]);
        }
        cursor = page["nextCursor"].is_null() ? "" : page["nextCursor"].get<std::string>();
        ++pages;
    } while (!cursor.empty() && pages < 10);
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(scores.size(), 25u);
    // A simpler model: rank = 1 + number of strictly greater scores.
    for (size_t i = 0; i < scores.size(); ++i) {
        int64_t better = std::count_if(scores.begin(), scores.end(), [&](int64_t s) { return s > scores[i]; });
        EXPECT_EQ(ranks[i], better + 1) << "row " << i;
        if (i) EXPECT_LE(scores[i], scores[i - 1]);
    }
}

TEST_F(LeaderboardTest, PagesSeenThroughOneNodeFollowChangesMadeThroughAnother) {
    server::ServerApp other(TestConfig(), [this] { return clock_.load(); });
    HttpClient b(other.Start());
    Player ann = SignIn("device-pages-ann", "Ann"), bo = SignIn("device-pages-bo", "Bo"), cy = SignIn("device-pages-cy", "Cy"),
           di = SignIn("device-pages-di", "Di");
    Post(ann, 300);
    Post(bo, 200);
    auto top = [&] { return Rows(Client().Get("/v1/leaderboards/CLASSIC/top?limit=10", bo.token).Json()["entries"]); };
    auto second = [&] { return Rows(Client().Get("/v1/leaderboards/CLASSIC/top?limit=1&cursor=1", bo.token).Json()["entries"]); };
    using Page = std::vector<std::string>;
    EXPECT_EQ(top(), (Page{"1:Ann:300", "2:Bo:200"}));
    EXPECT_EQ(second(), (Page{"2:Bo:200"}));
    // A better score through the other node.
    b.Post("/v1/leaderboards/CLASSIC/scores", {{"score", 250}}, cy.token);
    EXPECT_EQ(top(), (Page{"1:Ann:300", "2:Cy:250", "3:Bo:200"}));
    EXPECT_EQ(second(), (Page{"2:Cy:250"}));
    auto mine = Client().Get("/v1/leaderboards/CLASSIC/top?limit=10", bo.token).Json();
    EXPECT_EQ(mine["me"]["rank"], 3);
    EXPECT_EQ(mine["total"], 3);
    // A rename through the other node, and a lower score that changes nothing.
    ASSERT_EQ(b.Send(boost::beast::http::verb::patch, "/v1/players/me", R"({"name":"Bea"})", bo.token).status, 200u);
    b.Post("/v1/leaderboards/CLASSIC/scores", {{"score", 100}}, ann.token);
    EXPECT_EQ(top(), (Page{"1:Ann:300", "2:Cy:250", "3:Bea:200"}));
    // Redis loses everything, then a score comes through the other node: the rebuilt board is the one shown.
    server::RedisPool redis(Scratch::RedisUrl(), 1, std::chrono::milliseconds(1000));
    redis.Command({"FLUSHALL"});
    b.Post("/v1/leaderboards/CLASSIC/scores", {{"score", 275}}, di.token);
    EXPECT_EQ(top(), (Page{"1:Ann:300", "2:Di:275", "3:Cy:250", "4:Bea:200"}));
    EXPECT_EQ(second(), (Page{"2:Di:275"}));
    other.Stop();
}

TEST_F(LeaderboardTest, PostsWaitingTogetherShareOneCommitAndEachGetsItsPlayersBest) {
    Player a = SignIn("device-batch-a", "A"), b = SignIn("device-batch-b", "B"), c = SignIn("device-batch-c", "C");
    Post(a, 1);
    auto pool = server::MakePgPool(TestConfig());
    server::ScoreWriter writer(*pool, 1, 16);
    auto at = [](const Player& p) { return std::stoll(p.id); };
    // Hold A's best row so that the one writer is busy with A's post while the others queue behind it.
    RowHold hold(a);
    auto first = std::async(std::launch::async, [&] { return writer.Write({"CLASSIC", at(a), 5, false, "", kStart}).best; });
    ASSERT_TRUE(Until(SomeoneWaitsForARowLock)) << "the writer waits for A's row";
    // B posts three times and C once while the writer waits; B's rows reach the statement out of order.
    std::vector<std::pair<int64_t, int64_t>> posts = {{at(b), 10}, {at(c), 7}, {at(b), 30}, {at(b), 20}};
    std::vector<std::future<int64_t>> rest;
    for (auto post : posts)
        rest.push_back(std::async(std::launch::async, [&writer, post] {
            return writer.Write({"CLASSIC", post.first, post.second, false, "", kStart}).best;
        }));
    ASSERT_TRUE(Until([&] { return writer.Waiting() == 4; }));
    hold.work.commit();
    EXPECT_EQ(first.get(), 5);
    // One commit: each of B's posts answers B's best after all three.
    std::vector<int64_t> bests;
    for (auto& f : rest) bests.push_back(f.get());
    EXPECT_EQ(bests, (std::vector<int64_t>{30, 7, 30, 30}));
    EXPECT_EQ(Count("SELECT count(*) FROM scores"), 6);
    EXPECT_EQ(Count("SELECT score FROM best_scores WHERE player_id = " + b.id), 30);
}

TEST_F(LeaderboardTest, PagesAnswerWhileEveryHandlerThreadWaitsForACommit) {
    auto config = TestConfig();
    config.workerThreads = 1;
    config.quickWorkerThreads = 1;
    config.storeTimeoutMs = 60000;  // the held post must not time out while the page is awaited
    StartServer(config);
    Player a = SignIn("device-quick-a", "A"), b = SignIn("device-quick-b", "B");
    Post(a, 10);
    auto hold = std::make_unique<RowHold>(a);
    auto stuck = std::async(std::launch::async, [&] {
        HttpClient c(port_);
        return c.Post("/v1/leaderboards/CLASSIC/scores", {{"score", 20}}, a.token).status;
    });
    ASSERT_TRUE(Until(SomeoneWaitsForARowLock)) << "the one handler thread waits for the commit";
    auto page = std::async(std::launch::async, [&] {
        HttpClient c(port_);
        return Rows(c.Get("/v1/leaderboards/CLASSIC/top", b.token).Json()["entries"]);
    });
    bool answered = page.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    hold.reset();  // lets the post finish either way
    EXPECT_TRUE(answered) << "the page waited behind the post";
    EXPECT_EQ(page.get(), (std::vector<std::string>{"1:A:10"}));
    EXPECT_EQ(stuck.get(), 200u);
}

TEST_F(LeaderboardTest, AScriptGoesByItsDigestOnceRedisHasIt) {
    server::RedisPool redis(Scratch::RedisUrl(), 1, std::chrono::milliseconds(1000));
    server::RedisScript script("return ARGV[1] .. KEYS[1]");
    redis.Command({"SCRIPT", "FLUSH"});
    EXPECT_TRUE(server::RedisScript::Missing(redis.Command(script.Command({"k"}, {"v"})))) << "a restarted Redis has none";
    EXPECT_EQ(script.Run(redis, {"k"}, {"v"}).String(), "vk");
    EXPECT_EQ(redis.Command(script.Command({"k"}, {"v"})).String(), "vk") << "the digest is the one Redis computed";
}

TEST_F(LeaderboardTest, AroundMeCentresTheCallerAndMeAnswers404WhenUnranked) {
    std::vector<Player> players;
    for (int i = 0; i < 9; ++i) {
        players.push_back(SignIn("device-around-" + std::to_string(i), "P" + std::to_string(i)));
        Post(players.back(), 100 - i);  // P0 first ... P8 ninth
    }
    auto around = Client().Get("/v1/leaderboards/CLASSIC/around-me?limit=5", players[4].token).Json();
    EXPECT_EQ(Rows(around["entries"]), (std::vector<std::string>{"3:P2:98", "4:P3:97", "5:P4:96", "6:P5:95", "7:P6:94"}));
    auto top = Client().Get("/v1/leaderboards/CLASSIC/around-me?limit=3", players[0].token).Json();
    EXPECT_EQ(Rows(top["entries"]), (std::vector<std::string>{"1:P0:100", "2:P1:99", "3:P2:98"}));
    Player lurker = SignIn("device-around-none", "None");
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/me", lurker.token).status, 404u);
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/around-me", lurker.token).ErrorCode(), "not_ranked");
    EXPECT_TRUE(Client().Get("/v1/leaderboards/CLASSIC/top", lurker.token).Json()["me"].is_null());
}

TEST_F(LeaderboardTest, BadBoardsScoresAndQueriesAreRefused) {
    Player p = SignIn("device-lb-bad");
    EXPECT_EQ(Post(p, 10, "NOPE").status, 404u);
    EXPECT_EQ(Post(p, 10, "NOPE").ErrorCode(), "no_such_board");
    EXPECT_EQ(Client().Get("/v1/leaderboards/%27%3B%20DROP/top", p.token).status, 404u);
    for (const std::string& body : {R"({"score": -1})", R"({"score": "10"})", R"({"score": 1.5})", R"({})",
                                    R"({"score": 9007199254740992})", R"({"score": 18446744073709551615})"}) {
        auto r = Client().Send(boost::beast::http::verb::post, "/v1/leaderboards/CLASSIC/scores", body, p.token);
        EXPECT_EQ(r.status, 400u) << body;
    }
    EXPECT_EQ(Post(p, 9007199254740991).status, 200u) << "2^53 - 1 is the largest exact score";
    for (const std::string& q : {"limit=0", "limit=101", "limit=abc", "cursor=-1", "limit=99999999999999999999"})
        EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/top?" + q, p.token).status, 400u) << q;
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/top?limit=100", p.token).status, 200u);
}

TEST_F(LeaderboardTest, ARetriedPostWithTheSameKeyAnswersTheSameAndCountsOnce) {
    Player p = SignIn("device-idem-01"), q = SignIn("device-idem-02");
    auto first = Post(p, 40, "CLASSIC", {{"Idempotency-Key", "outbox-1"}});
    ASSERT_EQ(first.status, 200u);
    Post(q, 90);
    // The retry carries a different score on purpose: the stored answer wins, nothing is written.
    auto retry = Client().Post("/v1/leaderboards/CLASSIC/scores", {{"score", 99}}, p.token, {{"Idempotency-Key", "outbox-1"}});
    EXPECT_EQ(retry.status, 200u);
    EXPECT_EQ(retry.body, first.body);
    EXPECT_EQ(retry.Header("Idempotent-Replay"), "true");
    EXPECT_EQ(Count("SELECT count(*) FROM scores WHERE player_id = " + p.id), 1);
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/me", p.token).Json()["score"], 40);
    // Keys belong to a player: another player's same key is a new post.
    EXPECT_EQ(Post(q, 10, "CLASSIC", {{"Idempotency-Key", "outbox-1"}}).Json().value("score", 0), 10);
    // A key reused for another route is refused, and a malformed key is refused.
    auto events = Client().Post("/v1/events", {{"events", {{{"event", "share"}, {"time", kStart}}}}}, p.token,
                                {{"Idempotency-Key", "outbox-1"}});
    EXPECT_EQ(events.status, 422u);
    EXPECT_EQ(Post(p, 1, "CLASSIC", {{"Idempotency-Key", "has space"}}).status, 400u);
}

TEST_F(LeaderboardTest, ABoardMissingFromRedisIsRebuiltFromPostgresWithTheSameRanks) {
    std::vector<Player> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back(SignIn("device-rebuild-" + std::to_string(i), "R" + std::to_string(i)));
        Post(players.back(), 500 - 10 * (i / 3));  // groups of three ties
        Post(players.back(), 10);                   // a lower later score changes nothing
    }
    auto before = Client().Get("/v1/leaderboards/CLASSIC/top?limit=100", players[7].token).body;
    auto beforeMe = Client().Get("/v1/leaderboards/CLASSIC/around-me?limit=5", players[7].token).body;
    server::RedisPool redis(Scratch::RedisUrl(), 1, std::chrono::milliseconds(1000));
    redis.Command({"FLUSHALL"});
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/top?limit=100", players[7].token).body, before);
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/around-me?limit=5", players[7].token).body, beforeMe);
    // Only the board was dropped this time; its ready flag goes with it in a real loss, so drop both.
    redis.Command({"DEL", "{lb:CLASSIC}", "{lb:CLASSIC}:ready"});
    auto post = Post(players[11], 505).Json();
    EXPECT_EQ(post["rank"], 1) << "a post into a missing board ranks against the rebuilt board";
    EXPECT_EQ(redis.Command({"ZCARD", "{lb:CLASSIC}"}).Integer(), 12);
}

TEST_F(LeaderboardTest, CompetitionScoresNeedARunUnlessUnverifiedScoresAreAllowed) {
    Player p = SignIn("device-comp-01");
    auto refused = Post(p, 1234, "COMPETITION");
    EXPECT_EQ(refused.status, 422u);
    EXPECT_EQ(refused.ErrorCode(), "run_required");
    EXPECT_EQ(Count("SELECT count(*) FROM scores"), 0);
    auto config = TestConfig();
    config.acceptUnverifiedScores = true;
    StartServer(config);
    auto accepted = Post(p, 1234, "COMPETITION");
    EXPECT_EQ(accepted.status, 200u) << accepted.body;
    EXPECT_EQ(accepted.Json()["verified"], false);
    EXPECT_EQ(Count("SELECT count(*) FROM scores WHERE NOT verified"), 1);
}

}  // namespace
}  // namespace servertest
