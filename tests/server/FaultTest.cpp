// Two nodes on one PostgreSQL and Redis; kill -9 of a node under load; Redis lost and restarted empty; PostgreSQL
// restarted under a running node.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <pqxx/pqxx>
#include <thread>

#include "ServerFixture.h"
#include "ServerProcess.h"
#include "server/Log.h"

namespace servertest {
namespace {

using Verb = boost::beast::http::verb;

// Breaks the parts of a running system one at a time and checks what clients see and what
// PostgreSQL still holds. The first two tests run real server processes from these settings,
// because a process can be killed without taking the test down with it. The other two start the
// server through StartServer and stop or start the stores with Scratch::Control. The answers taken
// before a fault, or the writes acknowledged before it, are the measure for what must be there
// afterwards.
std::map<std::string, std::string> NodeSettings() {
    // Port 0 lets the system pick a free port, so several nodes can share these settings. The
    // tests read the real port from Port().
    return {{"BRINDLE_SERVER_LISTEN", "127.0.0.1:0"},
            {"BRINDLE_SERVER_TOKEN_SECRET", server::Config::ExampleSecret()},
            {"BRINDLE_SERVER_TEST_MODE", "true"},
            {"BRINDLE_SERVER_BOARDS", "COMPETITION,CLASSIC"},
            {"BRINDLE_SERVER_CONTENT_DIR", std::string(BRINDLE_FIXTURES) + "/server/content"},
            {"BRINDLE_SERVER_WORKER_THREADS", "4"},
            {"BRINDLE_SERVER_POSTGRES_POOL_SIZE", "4"},
            {"BRINDLE_SERVER_RATE_LIMIT_PER_PLAYER", "0"},
            {"BRINDLE_SERVER_RATE_LIMIT_PER_ADDRESS", "0"},
            {"BRINDLE_SERVER_RATE_LIMIT_SIGN_IN_PER_ADDRESS", "0"}};
}

// Takes the client so that the test chooses the node. A refused sign-in with a JSON error object
// gives empty fields, not an exception, and shows up in the requests that follow.
Player SignInAt(HttpClient& c, const std::string& device, const std::string& name) {
    auto j = c.Post("/v1/auth/device", {{"deviceId", device}, {"name", name}}).Json();
    return {j.value("playerId", ""), j.value("token", "")};
}

class FaultTest : public ServerFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp so that it already holds when that runs. Each test here starts
        // its own nodes or server.
        autoStart_ = false;
        ServerFixture::SetUp();
    }
};

TEST_F(FaultTest, AScorePostedThroughOneNodeIsRankedThroughTheOther) {
    ServerProcess a(NodeSettings()), b(NodeSettings());
    ASSERT_NE(a.Port(), 0);
    ASSERT_NE(b.Port(), 0);
    ASSERT_NE(a.Port(), b.Port());
    HttpClient ca(a.Port()), cb(b.Port());
    Player ann = SignInAt(ca, "device-node-ann", "Ann");
    Player bo = SignInAt(cb, "device-node-bo", "Bo");
    ASSERT_EQ(ca.Post("/v1/leaderboards/CLASSIC/scores", {{"score", 700}}, ann.token).status, 200u);
    ASSERT_EQ(cb.Post("/v1/leaderboards/CLASSIC/scores", {{"score", 900}}, bo.token).status, 200u);
    // A token made by one node works on the other: sessions live in PostgreSQL.
    auto me = cb.Get("/v1/leaderboards/CLASSIC/me", ann.token).Json();
    EXPECT_EQ(me["rank"], 2);
    EXPECT_EQ(me["score"], 700);
    auto top = ca.Get("/v1/leaderboards/CLASSIC/top", ann.token).Json();
    ASSERT_EQ(top["entries"].size(), 2u);
    EXPECT_EQ(top["entries"][0]["name"], "Bo");
    EXPECT_EQ(top["entries"][0]["rank"], 1);
    // A cloud write through one node is read, with its version, through the other.
    ca.Send(Verb::put, "/v1/cloud/save", "from a", ann.token);
    auto read = cb.Get("/v1/cloud/save", ann.token);
    EXPECT_EQ(read.body, "from a");
    // Both writes send the same ETag. The first matches and moves the version on, so the second,
    // through the other node, is stale and gets 412.
    EXPECT_EQ(cb.Send(Verb::put, "/v1/cloud/save", "from b", ann.token, {{"If-Match", read.Header("ETag")}}).status, 200u);
    EXPECT_EQ(ca.Send(Verb::put, "/v1/cloud/save", "stale a", ann.token, {{"If-Match", read.Header("ETag")}}).status, 412u);
    a.Kill(SIGTERM);
    EXPECT_EQ(a.Wait(), 0) << "SIGTERM stops a node cleanly";
}

// Four clients write in turn scores and a cloud value, noting a write only after its success
// answer arrives. The node is killed in the middle, and each noted write is then looked up in
// PostgreSQL. A write without an answer may or may not be there, so the checks allow for it.
TEST_F(FaultTest, EveryAcknowledgedWriteSurvivesKillMinusNineUnderLoad) {
    auto node = std::make_unique<ServerProcess>(NodeSettings());
    ASSERT_NE(node->Port(), 0);
    constexpr int kClients = 4, kMaxRequests = 2000;
    struct Acked {
        std::vector<int64_t> scores;
        std::map<std::string, std::pair<int64_t, std::string>> cloud;  // key -> last acknowledged (version, value)
    };
    // Each thread touches only its own element and the main thread reads after the joins, so no
    // lock is needed.
    std::vector<Acked> acked(kClients);
    std::vector<Player> players(kClients);
    {
        HttpClient c(node->Port());
        for (int i = 0; i < kClients; ++i) players[i] = SignInAt(c, "device-kill-" + std::to_string(i), "K" + std::to_string(i));
    }
    std::atomic<int> acknowledged{0};
    std::mutex mutex;
    std::condition_variable progress;
    int finished = 0;
    // Taking the mutex before notifying means the waiter cannot miss a change between testing its
    // condition and going to sleep, even though acknowledged is raised outside the lock.
    auto note = [&](bool done) {
        std::lock_guard lock(mutex);
        if (done) ++finished;
        progress.notify_all();
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            HttpClient c(node->Port());
            std::string version;
            for (int n = 0; n < kMaxRequests; ++n) {
                try {
                    if (n % 2 == 0) {
                        // Client 3 at n = 10 posts 300010. As n stays below 100000, the clients'
                        // ranges never overlap and no score repeats, which the count of exactly 1
                        // and the final rank both rely on.
                        int64_t score = i * 100000 + n;
                        auto r = c.Post("/v1/leaderboards/CLASSIC/scores", {{"score", score}}, players[i].token);
                        if (r.status != 200) break;
                        acked[i].scores.push_back(score);
                    } else {
                        std::string value = "save " + std::to_string(n) + std::string(2000, 'v');
                        std::vector<std::pair<std::string, std::string>> h;
                        // The first write has no version to name. Later ones send the last ETag,
                        // and since no other thread writes this player's slot, it is never stale.
                        if (!version.empty()) h.emplace_back("If-Match", version);
                        auto r = c.Send(Verb::put, "/v1/cloud/slot", value, players[i].token, h);
                        if (r.status != 200 && r.status != 201) break;
                        version = r.Header("ETag");
                        acked[i].cloud["slot"] = {r.Json()["version"].get<int64_t>(), value};
                    }
                    ++acknowledged;
                    note(false);
                } catch (const std::exception&) {
                    break;  // the node is gone
                }
            }
            // Reached on each way out of the loop, so the main thread learns of clients that
            // stopped early.
            note(true);
        });
    // Kill once the load is well under way; the threads stop on their first failed request.
    {
        std::unique_lock lock(mutex);
        // The second condition ends the wait if all clients stop before 400 writes. Without it the
        // test would hang instead of failing at the assertion below.
        progress.wait(lock, [&] { return acknowledged.load() >= 400 || finished == kClients; });
    }
    node->Kill(SIGKILL);
    // 128 plus the signal number, 137 here, is the shell's way of reporting a process ended by a
    // signal.
    EXPECT_EQ(node->Wait(), 128 + SIGKILL);
    // Joined before the first ASSERT after the kill: that macro returns on failure, and destroying
    // a thread still joinable ends the whole program.
    for (auto& t : threads) t.join();
    ASSERT_GE(acknowledged.load(), 400);

    pqxx::connection c(Scratch::PostgresUrl());
    pqxx::work t(c);
    int64_t checked = 0;
    for (int i = 0; i < kClients; ++i) {
        for (int64_t s : acked[i].scores) {
            auto n = t.exec_params1("SELECT count(*) FROM scores WHERE player_id = $1 AND score = $2", players[i].id, s)[0].as<int>();
            EXPECT_EQ(n, 1) << "acknowledged score " << s << " of client " << i;
            ++checked;
        }
        for (const auto& [key, last] : acked[i].cloud) {
            // Throws unless there is exactly one row, so a lost value fails the test here.
            auto row = t.exec_params1("SELECT version, value FROM cloud_values WHERE player_id = $1 AND key = $2", players[i].id, key);
            int64_t version = row[0].as<int64_t>();
            // The write may have committed a later version whose answer the kill cut off; never an earlier one.
            EXPECT_GE(version, last.first);
            // A later version holds a value whose answer never came, so only an equal version can
            // be compared.
            if (version == last.first) EXPECT_EQ(pqxx::binarystring(row[1]).str(), last.second);
            ++checked;
        }
    }
    t.commit();
    EXPECT_GT(checked, 0);
    // A restarted node ranks from what PostgreSQL holds.
    ServerProcess again(NodeSettings());
    HttpClient ca(again.Port());
    auto me = ca.Get("/v1/leaderboards/CLASSIC/me", players[3].token).Json();
    ASSERT_FALSE(acked[3].scores.empty());
    // Not an equality, because one more score may have been committed without its answer arriving.
    EXPECT_GE(me["score"].get<int64_t>(), acked[3].scores.back());
    // Client 3 starts at 300000, while client 2 can reach 201998 at most.
    EXPECT_EQ(me["rank"], 1) << "client 3 posts the highest scores";
}

TEST_F(FaultTest, RedisRestartedEmptyGivesTheSameRanksAndMeanwhileOnly503) {
    StartServer(TestConfig());
    std::vector<Player> players;
    for (int i = 0; i < 8; ++i) {
        players.push_back(SignIn("device-redis-" + std::to_string(i), "R" + std::to_string(i)));
        // Pairs tie: 300, 300, 275, 275, 250, 250, 225, 225. Player 5 shares 250 with player 4.
        // The bodies are compared as text later, so the order within a tie must come back the same
        // too.
        Client().Post("/v1/leaderboards/CLASSIC/scores", {{"score", 300 - 25 * (i / 2)}}, players.back().token);
    }
    auto top = Client().Get("/v1/leaderboards/CLASSIC/top?limit=50", players[5].token).body;
    auto me = Client().Get("/v1/leaderboards/CLASSIC/me", players[5].token).body;
    auto around = Client().Get("/v1/leaderboards/CLASSIC/around-me?limit=3", players[5].token).body;
    server::Log::SetQuiet(true);
    Scratch::Control("redis-kill");
    auto down = Client().Get("/v1/leaderboards/CLASSIC/me", players[5].token);
    EXPECT_EQ(down.status, 503u);
    EXPECT_EQ(down.Header("Retry-After"), "1");
    EXPECT_EQ(Client().Get("/readyz").status, 503u);
    // A score needs only PostgreSQL: it is kept, and the answer says it has no rank yet.
    auto post = Client().Post("/v1/leaderboards/CLASSIC/scores", {{"score", 1}}, players[0].token);
    EXPECT_EQ(post.status, 200u);
    EXPECT_TRUE(post.Json()["rank"].is_null());
    auto keyed = Client().Post("/v1/leaderboards/CLASSIC/scores", {{"score", 2}}, players[1].token, {{"Idempotency-Key", "k-1"}});
    EXPECT_EQ(keyed.status, 200u);
    EXPECT_TRUE(keyed.Json()["rank"].is_null());
    EXPECT_EQ(Client().Get("/v1/cloud/none", players[0].token).status, 404u) << "routes without Redis keep working";
    Scratch::Control("redis-start");
    // Redis is empty now, so this first read must bring the board back from PostgreSQL.
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/me", players[5].token).body, me);
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/top?limit=50", players[5].token).body, top);
    EXPECT_EQ(Client().Get("/v1/leaderboards/CLASSIC/around-me?limit=3", players[5].token).body, around);
    EXPECT_EQ(Client().Get("/readyz").status, 200u);
}

TEST_F(FaultTest, PostgresRestartedAnswers503MeanwhileAndRecoversByItself) {
    StartServer(TestConfig());
    Player p = SignIn("device-pg-01", "Pat");
    ASSERT_EQ(Client().Send(Verb::put, "/v1/cloud/save", "before", p.token).status, 201u);
    server::Log::SetQuiet(true);
    Scratch::Control("pg-stop");
    auto get = Client().Get("/v1/cloud/save", p.token);
    EXPECT_EQ(get.status, 503u);
    EXPECT_EQ(get.ErrorCode(), "unavailable");
    EXPECT_EQ(Client().Post("/v1/leaderboards/CLASSIC/scores", {{"score", 5}}, p.token).status, 503u);
    EXPECT_EQ(Client().Post("/v1/auth/device", {{"deviceId", "device-pg-02"}, {"name", "N"}}).status, 503u);
    auto ready = Client().Get("/readyz");
    EXPECT_EQ(ready.status, 503u);
    EXPECT_EQ(ready.Json()["postgres"], false);
    EXPECT_EQ(ready.Json()["redis"], true);
    Scratch::Control("pg-start");
    // The same server is still running with connections that died in the restart. The very first
    // request must work, with no retry by the client.
    auto after = Client().Get("/v1/cloud/save", p.token);
    EXPECT_EQ(after.status, 200u) << after.body;
    EXPECT_EQ(after.body, "before");
    EXPECT_EQ(Client().Post("/v1/leaderboards/CLASSIC/scores", {{"score", 5}}, p.token).status, 200u);
    EXPECT_EQ(Client().Get("/readyz").status, 200u);
    pqxx::connection c(Scratch::PostgresUrl());
    pqxx::work t(c);
    // The score 5 was posted twice, once refused and once accepted, so a second row would mean
    // that the 503 had been stored after all.
    EXPECT_EQ(t.exec1("SELECT count(*) FROM scores")[0].as<int>(), 1) << "the refused post left nothing behind";
}

}  // namespace
}  // namespace servertest
