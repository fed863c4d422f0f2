// Runs a server in-process against the scratch PostgreSQL and Redis that scripts/scratch-db.sh started for this test
// program, with a clock the test sets. Every test starts from empty stores.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "HttpClient.h"
#include "server/Config.h"
#include "server/ServerApp.h"

namespace servertest {

// The scratch stores' addresses (from the environment the script set) and their fault controls.
struct Scratch {
    static std::string Dir();
    static std::string PostgresUrl();
    static std::string RedisUrl();
    // Runs scripts/scratch-db.sh SUBCOMMAND DIR; fails the test when it fails.
    static void Control(const std::string& subcommand);
    // Empties every table and Redis.
    static void Reset();
};

// A signed-in player as a test holds it.
struct Player {
    std::string id;
    std::string token;
};

class ServerFixture : public ::testing::Test {
protected:
    // Fixed start of every test's clock: 2026-01-01T00:00:00Z.
    static constexpr int64_t kStart = 1767225600;

    void SetUp() override;
    void TearDown() override;
    // The settings tests run with; a test may change them before StartServer.
    static server::Config TestConfig();
    void StartServer(server::Config config);
    Player SignIn(const std::string& deviceId, const std::string& name = "Player");
    HttpClient& Client() { return *client_; }

    std::atomic<int64_t> clock_{kStart};
    std::unique_ptr<server::ServerApp> app_;
    std::unique_ptr<HttpClient> client_;
    uint16_t port_ = 0;
    bool autoStart_ = true;
};

}  // namespace servertest
