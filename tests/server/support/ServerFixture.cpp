// The fixture refuses to run outside scripts/scratch-db.sh, so a test never reaches a database it did not start.
#include "ServerFixture.h"

#include <cstdlib>
#include <pqxx/pqxx>

#include "server/Log.h"
#include "server/store/Migrations.h"
#include "server/store/RedisPool.h"

namespace servertest {
namespace {
// Gives each test a server in this process, with emptied stores and a clock the test controls.
// Scratch takes its directory and addresses from the environment, where an unset or empty variable
// fails the test. SetUp empties the stores before it starts a server, StartServer replaces a
// running one and makes a new client for its port, and TearDown takes both down. SignIn needs a
// started server.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) {
        ADD_FAILURE() << name << " is not set: run the server tests through scripts/scratch-db.sh run -- (ctest does)";
        return {};
    }
    return v;
}
}  // namespace

std::string Scratch::Dir() { return Env("BRINDLE_SCRATCH_DIR"); }
std::string Scratch::PostgresUrl() { return Env("BRINDLE_SERVER_POSTGRES_URL"); }
std::string Scratch::RedisUrl() { return Env("BRINDLE_SERVER_REDIS_URL"); }

void Scratch::Control(const std::string& subcommand) {
    std::string cmd = std::string(BRINDLE_SCRATCH_SCRIPT) + " " + subcommand + " '" + Dir() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

void Scratch::Reset() {
    pqxx::connection c(PostgresUrl());
    pqxx::work t(c);
    // to_regclass gives NULL for a table that does not exist, as on a new database before a server
    // has applied the schema, where TRUNCATE would fail. schema_version is not in the list, so the
    // record of applied files survives.
    auto tables = t.exec("SELECT to_regclass('players') IS NOT NULL");
    if (tables[0][0].as<bool>())
        t.exec("TRUNCATE players, sessions, scores, best_scores, cloud_values, events, topic_messages, idempotency "
               "RESTART IDENTITY CASCADE");
    t.commit();
    server::RedisPool redis(RedisUrl(), 1, std::chrono::milliseconds(2000));
    redis.Command({"FLUSHALL"});
}

server::Config ServerFixture::TestConfig() {
    server::Config c;
    // Port 0 lets the system pick a free port; StartServer keeps the one that Start returns.
    c.listen = "127.0.0.1:0";
    c.postgresUrl = Scratch::PostgresUrl();
    c.redisUrl = Scratch::RedisUrl();
    c.contentDir = std::string(BRINDLE_FIXTURES) + "/server/content";
    c.tokenSecret = server::Config::ExampleSecret();
    c.testMode = true;
    c.boards = {"COMPETITION", "CLASSIC"};
    c.verifiedBoards = {"COMPETITION"};
    c.ioThreads = 2;
    c.workerThreads = 4;
    c.postgresPoolSize = 4;
    c.redisPoolSize = 4;
    c.storeTimeoutMs = 1000;
    // High enough that tests about other things do not run into the limits.
    c.rateLimitPerPlayer = 100000;
    c.rateLimitPerAddress = 100000;
    c.rateLimitSignInPerAddress = 100000;
    return c;
}

void ServerFixture::SetUp() {
    Scratch::Reset();
    if (autoStart_) StartServer(TestConfig());
}

void ServerFixture::StartServer(server::Config config) {
    if (app_) app_->Stop();
    // The server reads the time through this fixture, so it must be stopped before the fixture is
    // destroyed.
    app_ = std::make_unique<server::ServerApp>(config, [this] { return clock_.load(); });
    port_ = app_->Start();
    client_ = std::make_unique<HttpClient>(port_);
}

void ServerFixture::TearDown() {
    client_.reset();
    if (app_) app_->Stop();
    app_.reset();
    server::Log::SetQuiet(false);
}

Player ServerFixture::SignIn(const std::string& deviceId, const std::string& name) {
    auto r = client_->Post("/v1/auth/device", {{"deviceId", deviceId}, {"name", name}});
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(r.status, 200u) << r.body;
    auto j = r.Json();
    return {j.value("playerId", ""), j.value("token", "")};
}

}  // namespace servertest
